#pragma once

#include "util/result.h"

#include <QString>

// Checks the code signature of a downloaded installer before it is run: the file must carry a
// valid signature whose signer is the publisher that signed the running program. The platform's
// backend is used unless a test installs its own.
class SignatureVerifier
{
public:
    virtual ~SignatureVerifier() = default;
    // Ok only for a validly signed file from the running program's publisher; otherwise the reason.
    virtual Result<void> verifyInstaller(const QString &path) = 0;

    // The verifier in use: the one set for a test, or the platform's own.
    static SignatureVerifier &instance();
    // Tests only: use this verifier (not owned) until called again with nullptr.
    static void setForTest(SignatureVerifier *verifier);
};
