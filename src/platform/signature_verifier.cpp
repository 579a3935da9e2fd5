#include "platform/signature_verifier.h"

namespace {

SignatureVerifier *&testVerifier()
{
    static SignatureVerifier *v = nullptr;
    return v;
}

#ifndef Q_OS_WIN
// No installer format of this system carries a signature that can be checked against the
// running program's publisher, so no installer is ever accepted here.
class NoSignatureVerifier final : public SignatureVerifier
{
public:
    Result<void> verifyInstaller(const QString &) override
    {
        return makeError(QStringLiteral("Installer signatures cannot be verified on this system"));
    }
};
#endif

} // namespace

#ifdef Q_OS_WIN
SignatureVerifier &windowsSignatureVerifier(); // signature_verifier_win.cpp
#endif

SignatureVerifier &SignatureVerifier::instance()
{
    if (testVerifier())
        return *testVerifier();
#ifdef Q_OS_WIN
    return windowsSignatureVerifier();
#else
    static NoSignatureVerifier platform;
    return platform;
#endif
}

void SignatureVerifier::setForTest(SignatureVerifier *verifier)
{
    testVerifier() = verifier;
}
