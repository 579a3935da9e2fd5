/*
 * Keeps the goods field list for the run, starting from the built-in fields, and derives two
 * display flags from it. A loaded or saved list replaces the stored one, its titles go into the
 * current language's translation table, and updateState then refreshes the flags. Code that
 * changes the order or a field's state through goodsFieldList() must call updateState itself,
 * since the flags are cached.
 */
#include "model/base_field.h"

#include "network/api_request.h"
#include "util/language.h"
#include "util/translate.h"

#include <QStringList>

#include <optional>

namespace {

// Unset means no list has been asked for or stored yet, which is distinct from a stored list that
// is empty: goodsFieldList() fills in the built-in fields only when unset.
std::optional<BaseFieldList> &fieldListStore()
{
    static std::optional<BaseFieldList> list;
    return list;
}

QList<BaseFieldConfigData> builtInFields()
{
    static const QStringList keys{QStringLiteral("主图"), QStringLiteral("货号"), QStringLiteral("品名"),
                                  QStringLiteral("条码"), QStringLiteral("备注"), QStringLiteral("说明")};
    QList<BaseFieldConfigData> fields;
    for (const QString &key : keys) {
        BaseFieldConfigData field;
        field.fieldKey = key;
        field.fieldTitle = tt(key);
        field.fieldType = QStringLiteral("goods");
        field.firmId = 0;
        field.id = 0;
        field.state = 1;
        fields.append(field);
    }
    return fields;
}

qsizetype positionOf(const BaseFieldList &fields, const QString &key)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (fields[i].fieldKey == key)
            return i;
    }
    return -1;
}

} // namespace

const QList<BaseFieldConfigData> &BaseField::defaultFieldList()
{
    static const QList<BaseFieldConfigData> fields = builtInFields();
    return fields;
}

BaseFieldList &BaseField::goodsFieldList()
{
    auto &store = fieldListStore();
    if (!store)
        store = defaultFieldList();
    return *store;
}

void BaseField::updateState()
{
    const BaseFieldList &fields = goodsFieldList();
    if (fields.isEmpty()) {
        s_codeBeforeName = true;
        s_showMainImage = true;
        return;
    }
    // In the built-in order the name is at 2 and the code at 1, so 2 < 1 fails and the flag is
    // true.
    s_codeBeforeName = !(positionOf(fields, QStringLiteral("品名")) < positionOf(fields, QStringLiteral("货号")));
    const qsizetype image = positionOf(fields, QStringLiteral("主图"));
    s_showMainImage = image < 0 || fields[image].state == 1;
}

QCoro::Task<void> BaseField::loadBaseGoodsFieldConfig()
{
    Json query{{"field_type", "goods"}};
    const auto answer =
        co_await apiRequest<BaseFieldConfigEntity>(Method::GET, QStringLiteral("other/config/base_field"), query);
    const QList<BaseFieldConfigData> fields = dataList(answer);
    if (fields.isEmpty())
        co_return;
    // The assignment makes new records from copies, so a holder of the earlier shared records
    // keeps those, and the loop below can still read the local list.
    goodsFieldList() = fields;
    const TranslationTable *tables = Language::dataTable();
    const TransTablePtr table = tables ? tables->table(Language::currLan().code) : nullptr;
    if (table) {
        for (const BaseFieldConfigData &field : fields)
            table->insert(field.fieldKey, Language::trans(field.fieldTitle));
    }
    updateState();
}

void BaseField::setGoodsFieldList(BaseFieldList fields)
{
    goodsFieldList() = std::move(fields);
    const TranslationTable *tables = Language::dataTable();
    const TransTablePtr table = tables ? tables->table(Language::currLan().code) : nullptr;
    if (table) {
        for (const BaseFieldConfigData &field : goodsFieldList())
            table->insert(field.fieldKey, field.fieldTitle);
    }
    updateState();
}

void BaseField::transFieldTitle()
{
    // Titles change in place, so holders of the shared records see them; order and state stay, so
    // the flags need no refresh.
    for (BaseFieldConfigData &field : goodsFieldList())
        field.fieldTitle = Language::trans(field.fieldKey);
}

void BaseField::resetForTest()
{
    fieldListStore().reset();
    s_codeBeforeName = true;
    s_showMainImage = true;
}
