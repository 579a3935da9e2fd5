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
        Outcome none;
        none.platformError = QString::fromUtf8("no camera scanner on this system");
        co_return none;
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
