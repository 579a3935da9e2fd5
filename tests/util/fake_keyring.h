#pragma once

#include "util/secret_store.h"

// A keyring a test sets up, asked instead of the real one while it lives: holding a key, empty,
// locked (it does not answer in time) or not there at all.
class FakeKeyring : public Keyring
{
public:
    enum class State { Open, Locked, NoService };

    FakeKeyring() { Keyring::setForTest(this); }
    ~FakeKeyring() override { Keyring::setForTest(nullptr); }
    FakeKeyring(const FakeKeyring &) = delete;
    FakeKeyring &operator=(const FakeKeyring &) = delete;

    State state = State::Open;
    // Empty: an open keyring without the entry.
    QByteArray key;

    QCoro::Task<Read> read(std::chrono::milliseconds) override
    {
        if (state == State::Locked)
            co_return Read{Answer::NoAnswer, {}};
        if (state == State::NoService)
            co_return Read{Answer::NoService, {}};
        co_return key.isEmpty() ? Read{Answer::NoEntry, {}} : Read{Answer::Key, key};
    }

    QCoro::Task<bool> write(QByteArray newKey, std::chrono::milliseconds) override
    {
        if (state != State::Open)
            co_return false;
        key = newKey;
        co_return true;
    }
};
