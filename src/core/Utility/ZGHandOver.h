#pragma once

#include <utility>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

// A closure that another thread runs through Qt: a queued call to an object on the
// main thread, a task on a Qt pool. Qt orders that hand-over inside QtCore, which is
// not built with ThreadSanitizer, so the checker would take the closure's captures
// for memory shared without order. Under ThreadSanitizer the wrapper tells it the
// order Qt keeps (each copy is released where it is made and acquired where it is
// read), so the captures count as handed over and every other access is still
// checked. Elsewhere ZGHandOver is the closure itself.
#if defined(__SANITIZE_THREAD__)
template<typename F>
class ZGHandedOver
{
public:
    explicit ZGHandedOver(F f)
        : m_f(std::move(f))
    {
        __tsan_release(this);
    }
    ZGHandedOver(ZGHandedOver &&other)
        : m_f((__tsan_acquire(&other), std::move(other.m_f)))
    {
        __tsan_release(this);
    }
    ZGHandedOver(const ZGHandedOver &other)
        : m_f((__tsan_acquire(const_cast<ZGHandedOver *>(&other)), other.m_f))
    {
        __tsan_release(this);
    }
    ZGHandedOver &operator=(const ZGHandedOver &) = delete;
    ~ZGHandedOver() { __tsan_acquire(this); }

    template<typename... Args>
    decltype(auto) operator()(Args &&...args)
    {
        __tsan_acquire(this);
        return m_f(std::forward<Args>(args)...);
    }
    template<typename... Args>
    decltype(auto) operator()(Args &&...args) const
    {
        __tsan_acquire(const_cast<ZGHandedOver *>(this));
        return m_f(std::forward<Args>(args)...);
    }

private:
    F m_f;
};

template<typename F>
ZGHandedOver<F> ZGHandOver(F f)
{
    return ZGHandedOver<F>(std::move(f));
}
#else
template<typename F>
F ZGHandOver(F f)
{
    return f;
}
#endif
