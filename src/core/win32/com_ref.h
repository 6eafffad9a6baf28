// One owned reference to a COM object, released with its owner; for the Windows parts that talk
// to the system's COM components (the Windows Imaging Component).
#pragma once

namespace glyphora {

template <typename T> class ComRef {
public:
    ComRef() = default;
    ~ComRef() {
        if (p_)
            p_->Release();
    }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;

    T* operator->() const { return p_; }
    T* get() const { return p_; }
    T** out() { return &p_; }

private:
    T* p_ = nullptr;
};

} // namespace glyphora
