/*
 * Checks how printer records are read, written, ordered and filtered, on values built in the
 * tests, so no printer is needed. A system printer goes from JSON to SystemPrinter and back, and
 * sortedPrinters() puts a list of them in order for showing. usbPrintersOf() turns rows of name,
 * driver and a ready flag into USB records.
 */
#include "platform/print_service.h"

#include <gtest/gtest.h>

namespace {

// `available`, `model`, `location` and `comment` keep the defaults of SystemPrinter, so a test
// sets just those it is about.
SystemPrinter printer(const QString &name, bool isDefault = false)
{
    SystemPrinter p;
    p.url = QStringLiteral("ipp://") + name;
    p.name = name;
    p.isDefault = isDefault;
    return p;
}

TEST(SystemPrinterRecord, AStoredRecordIsReadWithTheDefaultsOfItsMissingKeys)
{
    struct Case
    {
        const char *name;
        Json stored;
        QString url, shown;
        bool isDefault, available;
    };
    const QList<Case> cases{
        {"no name: the url is shown", Json{{"url", "ipp://hall"}}, "ipp://hall", "ipp://hall", false, true},
        {"null flags count as missing",
         Json{{"url", "u"}, {"name", "前台"}, {"default", nullptr}, {"available", nullptr}}, "u", "前台", false, true},
        {"flags kept", Json{{"url", "u"}, {"name", "n"}, {"default", true}, {"available", false}}, "u", "n", true,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = SystemPrinter::fromJson(c.stored);
        ASSERT_TRUE(read.ok());
        EXPECT_EQ(read.value().url, c.url);
        EXPECT_EQ(read.value().name, c.shown);
        EXPECT_EQ(read.value().isDefault, c.isDefault);
        EXPECT_EQ(read.value().available, c.available);
    }
    // The url is the one key a record can't do without: null, a bare string, an empty object and
    // an object with another key are refused, while the url alone was enough above.
    for (const Json &bad : {Json(nullptr), Json("ipp://hall"), Json::object(), Json{{"model", "x"}}}) {
        SCOPED_TRACE(bad.dump());
        EXPECT_FALSE(SystemPrinter::fromJson(bad).ok());
    }
}

TEST(SystemPrinterRecord, ARecordComesBackAsItWasKept)
{
    SystemPrinter p = printer(QStringLiteral("仓库"), true);
    p.model = QStringLiteral("Label 80");
    p.location = QStringLiteral("二楼");
    p.available = false;
    const Json kept = p.toJson();
    // The comment was never set and is written as null, not left out. The outer parentheses keep
    // the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(kept, (Json{{"url", "ipp://仓库"},
                          {"name", "仓库"},
                          {"model", "Label 80"},
                          {"location", "二楼"},
                          {"comment", nullptr},
                          {"default", true},
                          {"available", false}}));
    const auto back = SystemPrinter::fromJson(kept);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.value(), p);
}

TEST(SystemPrinterRecord, TheDefaultComesFirstAndTheOthersByName)
{
    const auto sorted = sortedPrinters({printer("hall 2"), printer("Hall"), printer("printer"), printer("Office", true),
                                        printer("Back"), printer("前台")});
    QStringList names;
    for (const SystemPrinter &p : sorted)
        names << p.name;
    // Office leads because it is the default; by name alone it would stand after Back.
    EXPECT_EQ(names, (QStringList{"Office", "Back", "Hall", "hall 2", "printer", "前台"}));
}

TEST(UsbPrinterRecord, FileWritersAndPrintersNotReadyAreLeftOut)
{
    // PDF and XPS are dropped although their flag is true, Jammed for its false one, so two of the
    // five rows remain.
    const auto usb = usbPrintersOf({{"XP-80", "XPrinter Driver", true},
                                    {"PDF", "Microsoft Print To PDF", true},
                                    {"XPS", "MICROSOFT XPS Document Writer v4", true},
                                    {"Jammed", "Label Driver", false},
                                    {"TSC", "TSC TTP-244", true}});
    ASSERT_EQ(usb.size(), 2);
    EXPECT_EQ(usb[0].productName, "XP-80");
    // The record is filled from the printer's name alone: it serves as sId too, and the numeric
    // ids are 0. The position is also 0, though TSC was the last row given and is the second kept.
    EXPECT_EQ(usb[1].toJson(), (Json{{"productName", "TSC"}, {"vId", 0}, {"pId", 0}, {"sId", "TSC"}, {"position", 0}}));
}

} // namespace
