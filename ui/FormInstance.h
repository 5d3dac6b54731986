#pragma once
// Every window of the program exists at most once, as in a forms runtime with default
// instances: T::Get() loads the window on first use, T::Peek() tells whether it is loaded
// (nullptr when not), T::Unload() destroys it. The window's constructor is its Load event and
// its destructor its Unload event (where each sets and clears its FormLoaded element).
//
// A window that has a FormLoaded element enters the window registry when Get() loads it and
// leaves it when it is unloaded or destroyed by its owner, so that the language switch and the
// shutdown reach it without a list of their own. What the registry calls: the window's
// ApplyLang (followed by ListAgainInLanguage for a window whose lists are written in the
// current language, ui::ListsInLanguage) and its Unload.
#include "ui/WindowRegistry.h"

#include <type_traits>

namespace ui {

// A window whose lists, not only its captions, are written in the current language: after a
// language switch has captioned it again (ApplyLang), it writes its lists again.
class ListsInLanguage {
public:
    virtual void ListAgainInLanguage() = 0;

protected:
    ~ListsInLanguage() = default;
};

} // namespace ui

// A window names its own FormLoaded element as the second argument
// (class frmDaily : ..., public FormInstance<frmDaily, modMain::fiDaily>); a window without one
// (the main window, the calculator, the calendar) leaves it out.
template <class T, int FormElement = -1>
class FormInstance {
public:
    static T *Get()
    {
        if (!s_instance) {
            s_instance = new T;
            Register();
        }
        return s_instance;
    }
    static T *Peek() { return s_instance; }
    static void Unload()
    {
        T *w = s_instance;
        s_instance = nullptr;
        Deregister();
        delete w;
    }

protected:
    // A window destroyed by its owner (for example with the frame) forgets itself here.
    static void Forget(T *self)
    {
        if (s_instance == self) {
            s_instance = nullptr;
            Deregister();
        }
    }

private:
    static void Register()
    {
        if constexpr (FormElement >= 0) {
            winreg::Entry entry;
            entry.applyLang = [] {
                if (T *w = s_instance) {
                    if constexpr (requires { w->ApplyLang(); })
                        w->ApplyLang();
                    if constexpr (std::is_base_of_v<ui::ListsInLanguage, T>)
                        static_cast<ui::ListsInLanguage *>(w)->ListAgainInLanguage();
                }
            };
            entry.unload = [] { Unload(); };
            if constexpr (requires(T *w) { bool(w->QueryUnload()); })
                entry.queryUnload = [] { return !s_instance || s_instance->QueryUnload(); };
            winreg::Register(static_cast<modMain::FormIndex>(FormElement), std::move(entry));
        }
    }
    static void Deregister()
    {
        if constexpr (FormElement >= 0)
            winreg::Deregister(static_cast<modMain::FormIndex>(FormElement));
    }

    static inline T *s_instance = nullptr;
};
