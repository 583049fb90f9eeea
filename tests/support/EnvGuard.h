// An environment variable given back as it was when the test is done.
#pragma once

#include <cstdlib>
#include <string>

namespace tavo::test {

class EnvGuard {
public:
    explicit EnvGuard(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v, had_ = true;
    }
    EnvGuard(const char* name, const std::string& value) : EnvGuard(name) {
        setenv(name, value.c_str(), 1);
    }
    ~EnvGuard() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

} // namespace tavo::test
