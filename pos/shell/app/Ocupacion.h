// The program-wide busy flag: while a command, a dialog or a screen other
// than the open checks works, the open-checks refresh waits. The frame owns
// it (Marco::ocupacion) and every command that shows something raises it.
#pragma once

namespace vendaro {

class Ocupacion {
public:
    // True while something is working; the idle refresh skips its turn.
    bool activa() const { return activa_; }
    void marca() { activa_ = true; }
    void libera() { activa_ = false; }

private:
    bool activa_ = false;
};

// Raises the busy flag for one command and lowers it on every way out,
// errors included, unless the command hands the terminal on (capture).
class Ocupado {
public:
    explicit Ocupado(Ocupacion &o) : o_(o) { o_.marca(); }
    ~Ocupado()
    {
        if (!conserva_)
            o_.libera();
    }
    Ocupado(const Ocupado &) = delete;
    Ocupado &operator=(const Ocupado &) = delete;
    void conserva() { conserva_ = true; }

private:
    Ocupacion &o_;
    bool conserva_ = false;
};

} // namespace vendaro
