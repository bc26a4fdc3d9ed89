#pragma once

namespace palvo::forms {

// The hourglass for the life of the object; restored on every path out,
// errors included.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    // Restores the cursor early; the destructor then does nothing.
    void restore();

private:
    bool active_ = true;
};

} // namespace palvo::forms
