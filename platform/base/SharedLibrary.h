#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace base {

// A shared library opened while the program runs and closed with its one owner: for libraries
// that only some starts need, so that the others never map them.
class SharedLibrary {
public:
    // Whether closing the library also unmaps it. A library that keeps process-wide state of its
    // own (caches it builds on first use and frees only at exit) stays mapped, so that state stays
    // reachable rather than lost when its owner goes.
    enum class Unmapping : bool { OnClose, Never };

    // Opens `name`; when that fails the result is not open and Error() says why.
    explicit SharedLibrary(const char* name, Unmapping unmapping = Unmapping::OnClose);

    bool IsOpen() const { return handle_ != nullptr; }
    const std::string& Name() const { return name_; }
    const std::string& Error() const { return error_; }

    // Points `function` at the library's symbol `symbol`; false when the library lacks it.
    template <class Function>
    bool Find(Function& function, const char* symbol) const {
        function = reinterpret_cast<Function>(Address(symbol));
        return function != nullptr;
    }

    // For a library that `user` cannot do without: throws Error ("cannot load <name>, which
    // <user> needs: <why>") when it is not open.
    template <class Error>
    void Require(std::string_view user) const {
        if (!IsOpen())
            throw Error("cannot load " + name_ + ", which " + std::string(user) +
                        " needs: " + error_);
    }
    // Points `function` at `symbol`, or throws Error ("<name> lacks <symbol>, which <user>
    // needs") when the library lacks it.
    template <class Error, class Function>
    void Require(Function& function, const char* symbol, std::string_view user) const {
        if (!Find(function, symbol))
            throw Error(name_ + " lacks " + symbol + ", which " + std::string(user) + " needs");
    }

private:
    struct Closer {
        void operator()(void* handle) const;
    };

    void* Address(const char* symbol) const;

    std::string name_;
    std::string error_;
    std::unique_ptr<void, Closer> handle_;
};

} // namespace base
