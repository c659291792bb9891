// Whether this machine has a network connection: any interface that is up, is not the loopback
// and has an IPv4 or IPv6 address.
#pragma once

struct ifaddrs;

namespace minehost {

bool machineHasNetwork();
// The rule over a list of interfaces as getifaddrs gives it.
bool anyUsableInterface(const ifaddrs* list);

}  // namespace minehost
