// A long-lived form that is made the first time it is asked for.
#pragma once

#include <functional>
#include <utility>

namespace tavo {

// Reads like the form's pointer. Once `MakeOnFirstUse` has been given the way to make
// it, the form counts as there (a test for null is false) and any use of it makes it;
// comparing it with a pointer does not. While the form is being made, and after
// `Free`, it reads as null, as the plain pointer did before its form was assigned.
template <class T> class LazyForm {
public:
    LazyForm() = default;
    LazyForm(const LazyForm&) = delete;
    LazyForm& operator=(const LazyForm&) = delete;

    void MakeOnFirstUse(std::function<T*()> make) { make_ = std::move(make); }

    T* get() const {
        if (!form_ && make_ && !making_) {
            making_ = true;
            T* made = make_();
            making_ = false;
            form_ = made;
        }
        return form_;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }

    explicit operator bool() const { return form_ || (make_ && !making_); }
    bool operator!() const { return !bool(*this); }

    // The form if it has been made, without making it.
    T* Made() const { return form_; }

    // A form that sets or clears its own pointer (its destructor, a test's own form).
    LazyForm& operator=(T* form) {
        form_ = form;
        return *this;
    }

    // No form is made from now on; the one made, if any, is deleted.
    void Free() {
        make_ = nullptr;
        T* form = std::exchange(form_, nullptr);
        delete form;
    }

    template <class U> friend bool operator==(const LazyForm& lazy, U* other) {
        return lazy.form_ == other;
    }

private:
    std::function<T*()> make_;
    mutable T* form_ = nullptr;
    mutable bool making_ = false;
};

} // namespace tavo
