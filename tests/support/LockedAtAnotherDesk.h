#pragma once

// Another desk part way through writing a database file: it holds the file
// exclusively, so that every read here waits for it, for a time or for as
// long as the object lives.

#include <QFile>
#include <QString>

#include <chrono>
#include <future>
#include <thread>

#include <sqlite3.h>

namespace palvo::test {

class LockedAtAnotherDesk {
public:
    // Held `forMs` milliseconds from now, or till the end when negative.
    explicit LockedAtAnotherDesk(const QString& file, int forMs = -1)
    {
        std::promise<void> locked;
        std::future<void> held = locked.get_future();
        desk_ = std::thread([file, forMs, &locked, over = over_.get_future()]() mutable {
            sqlite3* other = nullptr;
            sqlite3_open(QFile::encodeName(file).constData(), &other);
            sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
            locked.set_value();
            if (forMs >= 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(forMs));
            else
                over.wait();
            sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(other);
        });
        held.wait();
    }
    ~LockedAtAnotherDesk()
    {
        over_.set_value();
        desk_.join();
    }
    LockedAtAnotherDesk(const LockedAtAnotherDesk&) = delete;
    LockedAtAnotherDesk& operator=(const LockedAtAnotherDesk&) = delete;

private:
    std::promise<void> over_;
    std::thread desk_;
};

} // namespace palvo::test
