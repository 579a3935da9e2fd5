#include "widgets/grid/form_grid_controller.h"

#include "util/pub_function.h"
#include "widgets/grid/data_grid/helper/grid_format.h"
#include "widgets/grid/form_grid_layout.h"

#include <QDebug>

#include <cmath>

namespace {

// One operand's value while a formula is reduced.
struct Operand
{
    enum Kind : quint8
    {
        None,   // a missing value: the number 0
        Number, // a number, or a text that reads as a plain number
        Text,   // any other text
    };
    Kind kind = None;
    double number = 0;
    QString text; // a text operand's own text, kept to be joined or shown as typed
    bool fromText = false;
};

// Optional sign, digits with an optional decimal point, an optional exponent; no grouping
// separators, not empty.
bool isPlainNumber(const QString &text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    bool digits = false;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        digits = true;
    }
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return false;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        bool exponent = false;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
            ++i;
            exponent = true;
        }
        if (!exponent)
            return false;
    }
    return i == n;
}

// False for a value that is neither a number nor a text (a truth value, a date, a list).
bool operandOf(const QVariant &value, Operand &out)
{
    if (gridIsNumber(value)) {
        out.kind = Operand::Number;
        out.number = value.toDouble();
        return true;
    }
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        out.kind = Operand::None;
        return true;
    case QMetaType::QString: {
        out.text = value.toString();
        out.fromText = true;
        if (isPlainNumber(out.text)) {
            out.kind = Operand::Number;
            out.number = strToDouble(out.text);
        } else {
            out.kind = Operand::Text;
        }
        return true;
    }
    default:
        return false;
    }
}

QString joinedText(const Operand &operand)
{
    if (operand.fromText)
        return operand.text;
    if (operand.kind == Operand::None)
        return QStringLiteral("0");
    return numToStr(operand.number);
}

} // namespace

FormGridFormula::FormGridFormula(const DataColumn &column, const std::vector<DataColumnPtr> *columns)
    : m_decimals(form_grid_layout::columnDecimals(column)), m_integer(column.type->kind() == DataColumnKind::Int)
{
    m_items.reserve(size_t(column.calcList.size()));
    for (const CalcListItem &item : column.calcList) {
        Item out;
        if (item.type == CalcListType::Sign) {
            out.sign = true;
            const QString op = item.val.toString();
            out.op = op.size() == 1 ? op[0] : QChar(u'+');
        } else if (!item.field.isEmpty()) {
            out.fieldId = dataFieldId(item.field);
            if (columns) {
                for (size_t i = 0; i < columns->size(); ++i) {
                    if ((*columns)[i]->fieldId == out.fieldId) {
                        out.cellHint = int(i);
                        break;
                    }
                }
            }
        } else {
            out.constant = item.val;
        }
        m_items.push_back(std::move(out));
    }
    if (m_items.empty())
        m_error = QStringLiteral("empty formula");
}

QString FormGridFormula::valueFor(const DataRow &row) const
{
    auto fail = [](const QString &why) {
        qDebug().noquote() << "formula:" << why;
        return QString();
    };
    if (!m_error.isEmpty())
        return fail(m_error);

    // The working list: operators keep their place, operands take the row's values.
    struct Term
    {
        bool sign;
        QChar op;
        Operand value;
    };
    std::vector<Term> terms;
    terms.reserve(m_items.size());
    for (const Item &item : m_items) {
        Term term{item.sign, item.op, {}};
        if (!item.sign) {
            static const QVariant none;
            const DataCell *cell = item.fieldId >= 0 ? row.cellById(item.fieldId, item.cellHint) : nullptr;
            const QVariant &value = item.fieldId >= 0 ? (cell ? cell->value() : none) : item.constant;
            if (!operandOf(value, term.value))
                return fail(QStringLiteral("operand of type %1").arg(QString::fromLatin1(value.typeName())));
        }
        terms.push_back(std::move(term));
    }

    for (;;) {
        bool applied = false;
        for (size_t i = 0; i < terms.size(); ++i) {
            if (!terms[i].sign)
                continue;
            if (i == 0 || i + 1 == terms.size())
                return fail(QStringLiteral("an operator at an end"));
            const Term &left = terms[i - 1];
            const Term &right = terms[i + 1];
            const auto numeric = [](const Term &t) { return !t.sign && t.value.kind != Operand::Text; };
            if (!numeric(left) || !numeric(right))
                continue;
            const double a = left.value.kind == Operand::None ? 0 : left.value.number;
            const double b = right.value.kind == Operand::None ? 0 : right.value.number;
            double result;
            switch (terms[i].op.unicode()) {
            case u'*':
                result = a * b;
                break;
            case u'/':
                result = b == 0 ? 0 : a / b;
                break;
            case u'-':
                result = a - b;
                break;
            default:
                result = a + b;
                break;
            }
            Term reduced{false, QChar(), {}};
            reduced.value.kind = Operand::Number;
            reduced.value.number = roundTo(result, m_decimals);
            terms[i - 1] = std::move(reduced);
            terms.erase(terms.begin() + qsizetype(i), terms.begin() + qsizetype(i) + 2);
            applied = true;
            break;
        }
        if (!applied)
            break;
    }

    NumArg result;
    if (terms.size() == 1) {
        const Operand &only = terms.front().value;
        if (only.fromText)
            result = NumArg(only.text);
        else
            result = NumArg(only.kind == Operand::None ? 0.0 : only.number);
    } else {
        QString joined;
        for (const Term &term : terms) {
            if (!term.sign)
                joined += joinedText(term.value);
        }
        result = NumArg(joined);
    }
    if (m_integer)
        return toIntStr(result);
    return numToStr(result, {.len = m_decimals, .emptyZero = true});
}

QString FormGridController::getCalcColumnValue(const DataColumn &column, const DataRow &row) const
{
    return FormGridFormula(column).valueFor(row);
}
