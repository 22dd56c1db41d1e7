/*
 * Keeps one process-wide callback in a function-local static, built on first use, and runs it.
 */
#include "Keyboard.h"

namespace rt {
namespace {
std::function<void()>& sender()
{
    static std::function<void()> s;
    return s;
}
}
void setTabKeySender(std::function<void()> s) { sender() = std::move(s); }
void sendTabKey()
{
    if (sender())
        sender()();
}
} // namespace rt
