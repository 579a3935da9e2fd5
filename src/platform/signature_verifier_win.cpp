/*
 * Accepts an installer on Windows only if its Authenticode signature passes the system's trust
 * check and its signer has the same certificate subject as the signer of the running program. The
 * trust check runs first and its failure ends the work; only then are the signer certificates read
 * from both files and their subjects compared. Reading a certificate proves nothing about trust by
 * itself, so the comparison relies on the earlier check. No state is kept between calls.
 */
#include <QtGlobal>

#ifdef Q_OS_WIN

#include "platform/signature_verifier.h"

#include <QDir>

#include <windows.h>
// clang-format off: wintrust needs windows.h first
#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>
// clang-format on

#include <string>
#include <vector>

#pragma comment(lib, "wintrust.lib")
#pragma comment(lib, "crypt32.lib")

namespace {

// Authenticode check of the whole file: a chain to a trusted root, nothing revoked, no tampering.
LONG verifyTrust(const std::wstring &path)
{
    WINTRUST_FILE_INFO file = {};
    file.cbStruct = sizeof(file);
    file.pcwszFilePath = path.c_str();
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    WINTRUST_DATA data = {};
    data.cbStruct = sizeof(data);
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_WHOLECHAIN;
    data.dwProvFlags = WTD_REVOCATION_CHECK_CHAIN_EXCLUDE_ROOT;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &file;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    const LONG status = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    // The verify call leaves state data allocated in data, which this second call with the same
    // structure releases, whatever the outcome. Its own result is ignored, as the verdict is
    // already in status.
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    return status;
}

// The certificate that signed a file, with the store and message it lives in.
class Signer
{
public:
    // Any failed step returns early and leaves m_cert null, so callers must test cert() before
    // using it. Handles already opened are still released by the destructor.
    explicit Signer(const std::wstring &path)
    {
        DWORD encoding = 0;
        DWORD contentType = 0;
        DWORD formatType = 0;
        if (!CryptQueryObject(CERT_QUERY_OBJECT_FILE, path.c_str(), CERT_QUERY_CONTENT_FLAG_PKCS7_SIGNED_EMBED,
                              CERT_QUERY_FORMAT_FLAG_BINARY, 0, &encoding, &contentType, &formatType, &m_store, &m_msg,
                              nullptr))
            return;
        DWORD size = 0;
        // The first call only asks for the size; index 0 selects the message's first signer.
        if (!CryptMsgGetParam(m_msg, CMSG_SIGNER_INFO_PARAM, 0, nullptr, &size) || size == 0)
            return;
        std::vector<BYTE> buffer(size);
        if (!CryptMsgGetParam(m_msg, CMSG_SIGNER_INFO_PARAM, 0, buffer.data(), &size))
            return;
        const auto *info = reinterpret_cast<const CMSG_SIGNER_INFO *>(buffer.data());
        CERT_INFO wanted = {};
        // Issuer and serial number together identify one certificate in the store. Both are
        // shallow copies pointing into buffer, which must therefore outlive the search.
        wanted.Issuer = info->Issuer;
        wanted.SerialNumber = info->SerialNumber;
        m_cert = CertFindCertificateInStore(m_store, encoding, 0, CERT_FIND_SUBJECT_CERT, &wanted, nullptr);
    }
    ~Signer()
    {
        if (m_cert)
            CertFreeCertificateContext(m_cert);
        if (m_msg)
            CryptMsgClose(m_msg);
        if (m_store)
            CertCloseStore(m_store, 0);
    }
    // A copy would release the same handles twice.
    Signer(const Signer &) = delete;
    Signer &operator=(const Signer &) = delete;

    PCCERT_CONTEXT cert() const { return m_cert; }

private:
    HCERTSTORE m_store = nullptr;
    HCRYPTMSG m_msg = nullptr;
    PCCERT_CONTEXT m_cert = nullptr;
};

std::wstring runningProgram()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0)
            return {};
        // A truncated path returns the full buffer size, so only a smaller n means the whole path
        // fitted. With 260 characters too few, the next try has 520.
        if (n < buffer.size())
            return std::wstring(buffer.data(), n);
        buffer.resize(buffer.size() * 2);
    }
}

class WindowsSignatureVerifier final : public SignatureVerifier
{
public:
    Result<void> verifyInstaller(const QString &path) override
    {
        const std::wstring file = QDir::toNativeSeparators(path).toStdWString();
        const LONG status = verifyTrust(file);
        // The cast to unsigned keeps a negative status at eight hex digits, for example 0x800b0100
        // for a file without a signature.
        if (status != ERROR_SUCCESS)
            return makeError(QStringLiteral("The installer's signature is not valid (0x%1)")
                                 .arg(static_cast<quint32>(status), 8, 16, QLatin1Char('0')));
        const Signer installer(file);
        const Signer self(runningProgram());
        if (!installer.cert() || !self.cert())
            return makeError(QStringLiteral("The signer of the installer or of this program is unknown"));
        // The publisher is the certificate's subject, so a renewed certificate still matches.
        if (!CertCompareCertificateName(X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, &installer.cert()->pCertInfo->Subject,
                                        &self.cert()->pCertInfo->Subject))
            return makeError(QStringLiteral("The installer was signed by another publisher"));
        return {};
    }
};

} // namespace

SignatureVerifier &windowsSignatureVerifier()
{
    static WindowsSignatureVerifier v;
    return v;
}

#endif
