// A message box shown by the host. The host installs a handler; without one the message is
// written to the platform log.
#pragma once
#include <functional>
#include <string>

namespace ember {

using MessageBoxHandler = std::function<void(const std::string& title, const std::string& text)>;
void setMessageBoxHandler(MessageBoxHandler handler);
void messageBox(const std::string& title, const std::string& text);

}  // namespace ember
