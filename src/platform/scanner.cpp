#include "platform/scanner.h"

namespace {

BarcodeScanner *&testScanner()
{
    static BarcodeScanner *s = nullptr;
    return s;
}

class NoCameraScanner final : public BarcodeScanner
{
public:
    QCoro::Task<Outcome> scan(Options) override
    {
        co_return Outcome{QString(), QStringLiteral("no camera scanner on this system")};
    }
};

} // namespace

BarcodeScanner &BarcodeScanner::instance()
{
    if (testScanner())
        return *testScanner();
    static NoCameraScanner none;
    return none;
}

void BarcodeScanner::setForTest(BarcodeScanner *scanner)
{
    testScanner() = scanner;
}
