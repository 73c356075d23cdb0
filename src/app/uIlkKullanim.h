#pragma once

#include <functional>
#include <utility>

// A window reached through a global that is built the first time it is reached:
// most sessions open only a few of the program's dialogs, so the start does not
// pay for the rest. Whoever owns the windows (main) says how to build it; the
// window's constructor and destructor set and clear the pointer as before.
template <class T>
class TIlkKullanimdaPencere
{
public:
    TIlkKullanimdaPencere() = default;
    TIlkKullanimdaPencere(const TIlkKullanimdaPencere &) = delete;
    TIlkKullanimdaPencere &operator=(const TIlkKullanimdaPencere &) = delete;

    // How to build it; an empty one leaves the pointer as the constructor set it.
    void setKurucu(std::function<void()> kurucu) { m_kurucu = std::move(kurucu); }

    T *get() const
    {
        if (!m_pencere && m_kurucu) {
            // Once: a constructor that fails leaves no half-built loop behind.
            const std::function<void()> kurucu = std::exchange(m_kurucu, {});
            kurucu();
        }
        return m_pencere;
    }
    T *operator->() const { return get(); }
    T &operator*() const { return *get(); }
    operator T *() const { return get(); }
    // The window if it was built, without building it.
    T *kurulan() const { return m_pencere; }
    TIlkKullanimdaPencere &operator=(T *pencere)
    {
        m_pencere = pencere;
        return *this;
    }
    friend bool operator==(const TIlkKullanimdaPencere &pencere, T *diger) { return pencere.m_pencere == diger; }

private:
    T *m_pencere = nullptr;
    mutable std::function<void()> m_kurucu;
};
