#pragma once

namespace zembra::qt {

// Where the toolkit cannot open its display (none is set, or none answers), Qt prints several
// lines and aborts with a core dump. While one of these lives, as the application object is
// being made, Qt's messages are held back; should Qt give up, one line says why on standard
// error and the program exits with status 1.
class NoDisplayExit {
public:
    NoDisplayExit();
    ~NoDisplayExit();
    NoDisplayExit(const NoDisplayExit&) = delete;
    NoDisplayExit& operator=(const NoDisplayExit&) = delete;

    // The display is open: the messages held back go on to where they would have gone.
    void opened();

private:
    bool holding_ = true;
};

} // namespace zembra::qt
