#pragma once

// Reading the module data's loosely typed maps while a bill is laid out for print; shared by the
// print model's source files only.

#include "entity/other/prt_template_entity.h"
#include "util/json.h"
#include "util/pub_function.h"

#include <QString>

namespace print_table {

// The member key of object, or null when object is no object or lacks it.
inline const Json &member(const Json &object, const QString &key)
{
    static const Json none;
    if (!object.is_object())
        return none;
    const auto it = object.find(key.toStdString());
    return it == object.end() ? none : *it;
}

// A value as the table prints it unformatted: texts as they are, numbers in their shortest form,
// null as "".
inline QString plainText(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_number())
        return numToStr(value);
    return jsonValueText(value);
}

// A field's optional texts, absent read as "".
inline QString styleOf(const PrtTemplateDataRowField &field)
{
    return field.style.value_or(QString());
}
inline QString subEntityOf(const PrtTemplateDataRowField &field)
{
    return field.subEntity.value_or(QString());
}

// True when the field's sub_entity names, in entry, a list with lines or a text that is not empty:
// the column then reads the lines rather than the goods.
inline bool namesLines(const PrtTemplateDataRowField &field, const Json &entry)
{
    const Json &value = member(entry, subEntityOf(field));
    return (value.is_array() && !value.empty()) || (value.is_string() && !value.get<std::string>().empty());
}

// A whole number read from a number or a text; anything else is 0.
inline qint64 intOf(const Json &value)
{
    if (value.is_number_integer())
        return value.get<qint64>();
    if (value.is_number()) {
        const double d = value.get<double>();
        return d > -9e18 && d < 9e18 ? qint64(d) : 0;
    }
    if (value.is_string())
        return strToInt(QString::fromStdString(value.get<std::string>()));
    return 0;
}

// A key of a value for hashing and comparing ids: its JSON text.
inline QString idText(const Json &value)
{
    return QString::fromStdString(writeJsonText(value));
}

inline const QString kRowNo = QStringLiteral("row_no");
inline const QString kPhoto = QStringLiteral("photo");
inline const QString kGoodsLevel = QStringLiteral("一级明细");
inline const QString kLineLevel = QStringLiteral("二级明细");
inline const QString kComposite = QStringLiteral("组合展示");
inline const QString kPivot = QStringLiteral("横排展示");
inline const QString kJoin = QStringLiteral("join");

} // namespace print_table
