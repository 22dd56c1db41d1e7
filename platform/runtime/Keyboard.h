#pragma once
// The Tab key sent by code (entry windows turn Enter into Tab). The window layer installs
// the sender that moves the focus to the next control; without one nothing happens.
#include <functional>

namespace rt {
void setTabKeySender(std::function<void()> sender);
void sendTabKey();
}
