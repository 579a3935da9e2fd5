#include "pages/config/goods_field_config_page.h"

#include "model/base_field.h"
#include "network/api_request.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/field_card.h"
#include "widgets/switch/item_switch.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

GoodsFieldConfigPage::GoodsFieldConfigPage(QWidget *parent) : InfoPageState(parent)
{
    setObjectName(QStringLiteral("GoodsFieldConfigPage"));
    for (const BaseFieldConfigData &field : BaseField::goodsFieldList())
        if (field.fieldType == u"goods")
            m_fields << field;
}

QWidget *GoodsFieldConfigPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("货品基本信息设置")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QWidget *GoodsFieldConfigPage::buildBody()
{
    const PageStyle &st = currentTheme().page;
    QList<QWidget *> rows;
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("fieldRow_") + m_fields[i].fieldKey);
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        ExIconButton::Params up;
        up.text = plainLabel(tt(QStringLiteral("上移")), 12, i > 0 ? currentTheme().primary : st.secondaryText);
        up.enabled = i > 0;
        up.onPressed = [this, i] { moveUp(i); };
        auto *upButton = new ExIconButton(std::move(up));
        upButton->setObjectName(QStringLiteral("fieldUp"));
        ItemSwitch::Params sp;
        sp.title = plainLabel(m_fields[i].fieldTitle, 14.2, st.text);
        sp.titleWidth = 120;
        sp.value = m_fields[i].state == 1;
        sp.onChanged = [this, i](bool on) {
            if (i < m_fields.size())
                m_fields[i].state = on ? 1 : 0;
        };
        auto *shown = new ItemSwitch(std::move(sp));
        shown->setObjectName(QStringLiteral("fieldShown"));
        layout->addWidget(upButton);
        layout->addWidget(shown, 1);
        rows << row;
    }
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(10);
    column->addWidget(FieldCard::column(rows));
    column->addStretch(1);
    return body;
}

void GoodsFieldConfigPage::moveUp(qsizetype row)
{
    if (row <= 0 || row >= m_fields.size())
        return;
    m_fields.swapItemsAt(row, row - 1);
    rebuild();
}

void GoodsFieldConfigPage::onSaveInfo()
{
    save();
}

QCoro::Task<void> GoodsFieldConfigPage::save()
{
    if (m_saving)
        co_return;
    const QPointer<GoodsFieldConfigPage> self(this);
    const bool sure = co_await uiConfirm(tt(QStringLiteral("确认保存当前配置吗？")));
    if (!self || !sure)
        co_return;
    Json list = Json::array();
    for (const BaseFieldConfigData &field : m_fields)
        list.push_back(field.toJson());
    m_saving = true;
    const QList<BaseFieldConfigData> sent = m_fields;
    const auto answer = co_await apiRequest<Json>(Method::POST, QStringLiteral("other/config/base_field"),
                                                  Json::object(), Json{{"field_type", "goods"}, {"field_list", list}});
    if (!self)
        co_return;
    m_saving = false;
    if (!answer.ok)
        co_return; // the client has shown why; the page keeps its list
    BaseField::setGoodsFieldList(sent);
    if (Routes::inst().navigatorKey()->top() == this)
        Routes::inst().back(true);
}
