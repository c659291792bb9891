/*
 * Asks the system afresh on each call, keeping no result between calls.
 */
#include "hosts/mine/hostcalls/NetworkCheck.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace minehost {

bool anyUsableInterface(const ifaddrs* list) {
    for (const ifaddrs* i = list; i; i = i->ifa_next) {
        // An entry can come without an address, so this test must precede reading its family.
        if (!i->ifa_addr) continue;
        int family = i->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        if (!(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) continue;
        return true;
    }
    return false;
}

bool machineHasNetwork() {
    ifaddrs* list = nullptr;
    // A failed query counts as no network and leaves no list to free.
    if (getifaddrs(&list) != 0) return false;
    bool found = anyUsableInterface(list);
    freeifaddrs(list);
    return found;
}

}  // namespace minehost
