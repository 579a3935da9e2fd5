#include "pages/base/goods/batch_edit_name.h"

#include "util/translate.h"
#include "widgets/card/grey_divider.h"
#include "widgets/check/check_box_list.h"
#include "widgets/editor/item_editor.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/theme/theme.h"

#include <QLabel>

namespace {

const char *const kEditTypes[] = {"code", "name", "comment"};

QLabel *fieldTitle(const QString &text)
{
    return plainLabel(text, 13.6, currentTheme().page.text);
}

} // namespace

BatchEditName::BatchEditName(GoodsListModel &model, QWidget *parent) : BatchEditPage(model, parent)
{
    setObjectName(QStringLiteral("batchEditName"));
}

BatchEditName::~BatchEditName() = default;

QString BatchEditName::targetLabel(int target)
{
    switch (target) {
    case Code:
        return tt(QStringLiteral("货号"));
    case Comment:
        return tt(QStringLiteral("备注"));
    default:
        return tt(QStringLiteral("品名"));
    }
}

QString BatchEditName::titleText() const
{
    return tt(QStringLiteral("批量修改")) + QLatin1Char(' ') + targetLabel(m_target).trimmed();
}

QString BatchEditName::headLabel() const
{
    return ttArgs(QStringLiteral("货品%s头部增加"), {targetLabel(m_target)});
}

QString BatchEditName::tailLabel() const
{
    return ttArgs(QStringLiteral("货品%s尾部增加"), {targetLabel(m_target)});
}

QString BatchEditName::findLabel() const
{
    return ttArgs(QStringLiteral("原%s包含"), {targetLabel(m_target)});
}

QWidget *BatchEditName::title()
{
    auto *t = new QLabel(titleText());
    t->setTextFormat(Qt::PlainText);
    t->setAlignment(Qt::AlignCenter);
    t->setObjectName(QStringLiteral("batchEditTitle"));
    m_title = t;
    return t;
}

QWidget *BatchEditName::buildBody()
{
    using namespace Layouting;
    const PageStyle &st = currentTheme().page;

    CheckBoxList::Params cp;
    cp.items = {targetLabel(Code), targetLabel(Name), targetLabel(Comment)};
    cp.initialIndex = m_target;
    cp.title = fieldTitle(tt(QStringLiteral("修改目标")));
    cp.titleWidth = 90;
    cp.height = 40;
    cp.textStyle = TextStyle{13.6, QFont::Normal, st.text};
    cp.onChanged = [this](const QList<int> &chosen) {
        if (!chosen.isEmpty())
            setTarget(chosen.first());
    };
    auto *targets = new CheckBoxList(std::move(cp));
    targets->setObjectName(QStringLiteral("batchNameTarget"));

    // Every keystroke redraws the preview; the fields themselves stay.
    auto field = [this](QLabel *title, QString *value, int titleWidth, const QString &name) {
        ItemEditor::Params p;
        p.title = title;
        p.titleWidth = titleWidth;
        p.iniValue = *value;
        p.hint = tt(QStringLiteral("请输入"));
        p.height = 34;
        p.fillColor = currentTheme().page.pageBackground;
        p.onChanged = [this, value](const QString &text) {
            *value = text;
            redrawPreview();
        };
        auto *editor = new ItemEditor(std::move(p));
        editor->setObjectName(name);
        return editor;
    };
    m_headLabel = fieldTitle(headLabel());
    m_tailLabel = fieldTitle(tailLabel());
    m_findLabel = fieldTitle(findLabel());
    auto *head = field(m_headLabel, &m_head, 130, QStringLiteral("batchNameHead"));
    auto *tail = field(m_tailLabel, &m_tail, 130, QStringLiteral("batchNameTail"));
    auto *find = field(m_findLabel, &m_find, 130, QStringLiteral("batchNameFind"));
    auto *replace = field(fieldTitle(tt(QStringLiteral("替换为"))), &m_replace, 70, QStringLiteral("batchNameReplace"));

    auto *example = markedText(tt(QStringLiteral("示例：2020热销款，输入┋热销┋替换为┋处理┋，替换后为： 2020处理款")), 12);
    example->setObjectName(QStringLiteral("batchNameExample"));

    return Column{Margins{0, 0, 0, 15},
                  Row{Margins{15, 5, 15, 5}, targets}.build(),
                  new GreyDivider({.padding = QMargins(15, 6, 15, 6), .title = tt(QStringLiteral("修改内容"))}),
                  Column{Margins{15, 8, 15, 8}, Spacing{8}, head, tail, Row{Spacing{10}, flex(3, find), flex(2, replace)}.build(),
                         example}
                      .build(),
                  new GreyDivider({.padding = QMargins(15, 6, 15, 6), .title = QString()}),
                  Row{Margins{15, 6, 15, 6}, previewLine(ttArgs(QStringLiteral("共修改%s款，部分已选货品效果预览"), {countText()}))}.build(),
                  previewBox(), Stretch{}}
        .emerge();
}

void BatchEditName::setTarget(int target)
{
    m_target = qBound(0, target, 2);
    if (m_title)
        m_title->setText(titleText());
    if (m_headLabel)
        m_headLabel->setText(headLabel());
    if (m_tailLabel)
        m_tailLabel->setText(tailLabel());
    if (m_findLabel)
        m_findLabel->setText(findLabel());
    redrawPreview();
}

QList<std::pair<QString, bool>> BatchEditName::changedText(const GoodsListData &goods) const
{
    const QString value = m_target == Code ? goods.code : m_target == Name ? goods.name : goods.comment.value_or(QString());
    QList<std::pair<QString, bool>> runs;
    runs.append({m_head, true});
    if (!m_find.isEmpty() && !m_replace.isEmpty()) {
        const QStringList parts = value.split(m_find);
        for (int i = 0; i < parts.size(); ++i) {
            if (i > 0)
                runs.append({m_replace, true});
            runs.append({parts[i], false});
        }
    } else {
        runs.append({value, false});
    }
    runs.append({m_tail, true});
    return runs;
}

QList<QWidget *> BatchEditName::previewRows()
{
    QList<QWidget *> rows;
    for (const GoodsListData &goods : previewGoods())
        rows << previewRow({{previewCell(changedText(goods)), 1}});
    return rows;
}

void BatchEditName::onSaveInfo()
{
    Json body{{"edit_type", kEditTypes[m_target]}, {"id_list", idList()},    {"edit_all", editAll()},
              {"head_str", jsonOf(m_head)},        {"tail_str", jsonOf(m_tail)}, {"replace_src", jsonOf(m_find)},
              {"replace_dst", jsonOf(m_replace)}};
    saveBatch(QStringLiteral("base/goods/batch_edit_name"), std::move(body), tt(QStringLiteral("货品批量修改成功！")));
}
