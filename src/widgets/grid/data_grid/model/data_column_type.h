/*
 * Defines how the values of a column are compared, formatted and defaulted, with one base class
 * and a subclass for each kind that needs its own rules. A column holds its type through
 * DataColumnTypePtr; makeCompareValue turns a cell's value into a sort key, and compare orders two
 * such keys. The static factories build the types. Kinds without a subclass, such as Time and
 * Image, use the base behaviour: values unchanged and compared as text.
 */
#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

// DataColumn::formattedValueForType casts to the concrete class by this value, so a kind must
// match the class of its object.
enum class DataColumnKind
{
    Text,
    Int,
    Double,
    Calc,
    Date,
    DateTime,
    Time,
    Select,
    Image,
    Dynamic
};

// Declared ahead because the base class names its own subclasses in the casts and factories below.
class DataColumnTypeText;
class DataColumnTypeInt;
class DataColumnTypeDouble;
class DataColumnTypeCalc;
class DataColumnTypeDate;
class DataColumnTypeSelect;

// How a column shows, normalises, sorts and defaults its values.
class DataColumnType
{
public:
    explicit DataColumnType(DataColumnKind kind) : m_kind(kind) {}
    virtual ~DataColumnType() = default;

    DataColumnKind kind() const { return m_kind; }

    // a and b are sort keys; none sorts before any value.
    virtual int compare(const QVariant &a, const QVariant &b) const;
    // An override that changes the value must come with a matching compareValueIsValue, or the
    // unconverted value would pass for its own key.
    virtual QVariant makeCompareValue(const QVariant &value) const { return value; }
    // Whether makeCompareValue(value) is the value itself, so a cell need not store a copy.
    virtual bool compareValueIsValue(const QVariant &) const { return true; }
    // An empty text, which is a valid QVariant; the select and dynamic types return an invalid one
    // instead.
    virtual QVariant defaultValue() const { return QString(); }

    virtual std::optional<QString> format() const { return std::nullopt; }
    virtual QVariant applyFormat(const QVariant &value) const { return value; }
    // Asks whether a format exists, not whether it has content: the number types return an empty
    // text and still count as formatted.
    bool applyFormatOnInit() const { return format().has_value(); }
    bool isCalc() const { return m_kind == DataColumnKind::Calc; }
    virtual int decimalLen() const { return 0; }
    // Ignored unless a subclass overrides it, as the text and calculated types do.
    virtual void setDecimalLen(int) {}

    // Each cast gives null when the object is of another class, so the result must be tested
    // unless the kind is known.
    DataColumnTypeDouble *asDouble();
    DataColumnTypeInt *asInt();
    DataColumnTypeDate *asDate();
    DataColumnTypeSelect *asSelect();

    // Orders missing values and calls compareBoth only for two present ones; the subclasses build
    // their compare on it.
    static int compareWithNull(const QVariant &a, const QVariant &b, const std::function<int()> &compareBoth);

    static std::shared_ptr<DataColumnTypeText> text(int decimalLen = 0);
    static std::shared_ptr<DataColumnTypeInt> intType(bool showZero = false);
    // By default it asks for no decimals, zero shown as empty and no sign.
    static std::shared_ptr<DataColumnTypeDouble> doubleType(int decimalPoint = 0, bool emptyZero = true,
                                                            bool negative = false, bool showSign = false);
    static std::shared_ptr<DataColumnTypeCalc> calc(int decimalPoint = 2);
    static std::shared_ptr<DataColumnTypeDate> date();
    // Its pattern is the date format, a space and the time format.
    static std::shared_ptr<DataColumnTypeDate> dateTime();
    static std::shared_ptr<DataColumnType> time();
    static std::shared_ptr<DataColumnTypeSelect> select(std::optional<QString> filterKey = std::nullopt);
    static std::shared_ptr<DataColumnType> image();
    static std::shared_ptr<DataColumnType> dynamic();

private:
    DataColumnKind m_kind;
};
using DataColumnTypePtr = std::shared_ptr<DataColumnType>;

// Adds only a decimal count to the base; sorting stays by characters, even for texts that look
// like numbers.
class DataColumnTypeText : public DataColumnType
{
public:
    explicit DataColumnTypeText(int decimalLen = 0) : DataColumnType(DataColumnKind::Text), m_decimalLen(decimalLen) {}
    int decimalLen() const override { return m_decimalLen; }
    void setDecimalLen(int n) override { m_decimalLen = n; }

private:
    int m_decimalLen;
};

class DataColumnTypeInt : public DataColumnType
{
public:
    explicit DataColumnTypeInt(bool showZero = false) : DataColumnType(DataColumnKind::Int), showZero(showZero) {}
    int compare(const QVariant &a, const QVariant &b) const override;
    QVariant makeCompareValue(const QVariant &value) const override;
    bool compareValueIsValue(const QVariant &value) const override;
    // Typed as qint64 so that compareValueIsValue accepts it and the default is its own sort key.
    QVariant defaultValue() const override { return qint64(0); }
    // Empty but present, which makes applyFormatOnInit true; the formatting itself is done by
    // toStr.
    std::optional<QString> format() const override { return QString(); }
    QVariant applyFormat(const QVariant &value) const override { return toStr(value); }
    QString toStr(const QVariant &value) const;
    static qint64 toInt(const QVariant &value);

    bool showZero;
};

class DataColumnTypeDouble : public DataColumnType
{
public:
    DataColumnTypeDouble(int decimalPoint = 0, bool emptyZero = true, bool negative = false, bool showSign = false)
        : DataColumnType(DataColumnKind::Double), decimalPoint(decimalPoint), emptyZero(emptyZero), negative(negative),
          showSign(showSign)
    {
    }
    int compare(const QVariant &a, const QVariant &b) const override;
    QVariant makeCompareValue(const QVariant &value) const override;
    // Only a double is its own key; an integer 5 needs the separate key 5.0.
    bool compareValueIsValue(const QVariant &value) const override;
    QVariant defaultValue() const override { return 0.0; }
    std::optional<QString> format() const override { return QString(); }
    QVariant applyFormat(const QVariant &value) const override { return toStr(value); }
    int decimalLen() const override { return decimalPoint; }
    QString toStr(const QVariant &value) const;
    static double toDouble(const QVariant &value);

    // The number of decimals written; toStr treats a negative count as 0.
    int decimalPoint;
    bool emptyZero;
    bool negative;
    bool showSign;
};

// A formula's result may be a number or a text, so keys of both sorts can meet in one column and
// compare has to handle the mix.
class DataColumnTypeCalc : public DataColumnType
{
public:
    explicit DataColumnTypeCalc(int decimalPoint = 2) : DataColumnType(DataColumnKind::Calc), decimalPoint(decimalPoint)
    {
    }
    int compare(const QVariant &a, const QVariant &b) const override;
    QVariant makeCompareValue(const QVariant &value) const override;
    // Never the value itself, so the key made by makeCompareValue has to be used even for plain
    // numbers.
    bool compareValueIsValue(const QVariant &) const override { return false; }
    int decimalLen() const override { return decimalPoint; }
    void setDecimalLen(int n) override { decimalPoint = n; }

    int decimalPoint;
};

// The date and the date-time kinds; they differ in their pattern and their kind.
class DataColumnTypeDate : public DataColumnType
{
public:
    // withTime sets only the kind; the pattern passed in must already contain the time part.
    explicit DataColumnTypeDate(QString pattern, bool withTime = false)
        : DataColumnType(withTime ? DataColumnKind::DateTime : DataColumnKind::Date), m_pattern(std::move(pattern))
    {
    }
    int compare(const QVariant &a, const QVariant &b) const override;
    QVariant makeCompareValue(const QVariant &value) const override;
    // The key is the parsed date, or none when parsing fails, so the cell's own value cannot stand
    // in for it.
    bool compareValueIsValue(const QVariant &) const override { return false; }
    std::optional<QString> format() const override { return m_pattern; }
    QVariant applyFormat(const QVariant &value) const override;

private:
    QString m_pattern;
};

class DataColumnTypeSelect : public DataColumnType
{
public:
    explicit DataColumnTypeSelect(std::optional<QString> filterKey = std::nullopt)
        : DataColumnType(DataColumnKind::Select), filterKey(std::move(filterKey))
    {
    }
    // None, meaning that no item has been chosen yet.
    QVariant defaultValue() const override { return QVariant(); }

    // The list a select cell opens: which item is selected and which items are offered (steps of
    // the select list that need no window).
    struct ItemChoice
    {
        // The full list, or the items that contain the cell's text when none equals it.
        QList<QVariantMap> items;
        // Index into items above; -1 when no item equals the cell's text.
        int selectedIndex = -1;
    };
    ItemChoice chooseItems(const QList<QVariantMap> &items, const QString &cellText) const;
    // Height of the item panel: 30 per item, ending 5 above the screen bottom at most.
    static double panelHeight(int itemCount, double screenHeight, double anchorY);

    // The map key whose value is matched with the cell's text; without it chooseItems neither
    // selects nor narrows.
    std::optional<QString> filterKey;
};
