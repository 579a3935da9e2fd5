#include "pages/config/sys_backup_page.h"

#include "model/common_model.h"
#include "pages/config/main_account_check.h"
#include "pages/config/settings_rows.h"
#include "util/env.h"
#include "util/translate.h"
#include "util/ui_seam.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/card/ex_icon.h"
#include "widgets/layout/layout_builder.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

constexpr int kBackupGlyph = 0xE864;

} // namespace

SysBackupPage::SysBackupPage(QWidget *parent) : InfoPageState(parent)
{
    setObjectName(QStringLiteral("SysBackupPage"));
}

std::pair<QString, QString> SysBackupPage::backupDateTime(const QString &name)
{
    static const QRegularExpression stamp(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})_(\\d{2})(\\d{2})(\\d{2})"));
    const QRegularExpressionMatch m = stamp.match(name);
    if (!m.hasMatch())
        return {name, QString()};
    return {m.captured(1) + u'-' + m.captured(2) + u'-' + m.captured(3),
            m.captured(4) + u':' + m.captured(5) + u':' + m.captured(6)};
}

QWidget *SysBackupPage::title()
{
    auto *t = new QLabel(tt(QStringLiteral("账套备份")));
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QCoro::Task<void> SysBackupPage::loadData()
{
    co_await loadList();
}

QCoro::Task<void> SysBackupPage::loadList()
{
    const QPointer<SysBackupPage> self(this);
    QStringList names = co_await CommonModel::getBackupList();
    if (!self)
        co_return;
    m_names = std::move(names);
    ++m_listLoads;
    fillList();
}

QWidget *SysBackupPage::buildBody()
{
    using namespace Layouting;
    const PageStyle &st = currentTheme().page;
    const QColor primary = currentTheme().primary;

    auto *note = settingsText(tt(QStringLiteral("将你此时的数据备份起来，以备特殊情况下还原使用")), 13, QFont::Normal,
                              st.secondaryText);
    note->setAlignment(Qt::AlignCenter);

    ExIconButton::Params b;
    b.icon = kBackupGlyph;
    b.iconSize = 36;
    b.color = Qt::white;
    b.text = buttonLabel(tt(QStringLiteral("立即备份")), TextStyle{14.2, QFont::Bold, Qt::white});
    b.infoStyle = ButtonInfoStyle::CIT;
    b.backgroundColor = primary;
    b.width = 100;
    b.height = 100;
    b.borderRadius = CornerRadii::all(56);
    b.onPressed = [this] { backup(); };
    auto *backupButton = new ExIconButton(std::move(b));
    backupButton->setObjectName(QStringLiteral("backupNow"));

    m_caption = settingsText(QString(), 14.2, QFont::Bold, st.text);
    m_caption->setObjectName(QStringLiteral("backupCaption"));
    auto *rows = new QWidget;
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    auto *foot = settingsText(tt(QStringLiteral("注：系统只保留5个最近历史数据")), 12, QFont::Normal, st.secondaryText);
    foot->setObjectName(QStringLiteral("backupFoot"));
    fillList();

    return Column{Margins{15, 20, 15, 15},
                  note,
                  Space{20},
                  align(Qt::AlignHCenter, backupButton),
                  Space{25},
                  m_caption,
                  Space{8},
                  rows,
                  Space{15},
                  foot,
                  Stretch{}}
        .emerge();
}

void SysBackupPage::fillList()
{
    if (!m_rows)
        return;
    using namespace Layouting;
    const PageStyle &st = currentTheme().page;
    QString caption = tt(QStringLiteral("已备份账套列表"));
    if (m_names.isEmpty())
        caption += QStringLiteral("（") + tt(QStringLiteral("空")) + QStringLiteral("）");
    m_caption->setText(caption);

    while (QLayoutItem *item = m_rows->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    for (const QString &name : m_names) {
        auto *label = settingsText(name, 12, QFont::Normal, st.secondaryText);
        label->setObjectName(QStringLiteral("backupName"));
        ExButton::Params r;
        r.text = tt(QStringLiteral("还原"));
        r.style = TextStyle{13, QFont::Normal, currentTheme().primary};
        r.borderColor = currentTheme().primary;
        r.padding = QMargins(12, 4, 12, 4);
        r.onPressed = [this, name] { restore(name); };
        auto *restoreButton = new ExButton(std::move(r));
        restoreButton->setObjectName(QStringLiteral("backupRestore"));
        auto *row = Row{Margins{0, 8, 0, 8}, new ExIcon(kBackupGlyph, 22, currentTheme().primary),
                        Space{10},           flex(1, label),
                        Space{10},           restoreButton}
                        .emerge();
        row->setObjectName(QStringLiteral("backupRow"));
        m_rows->addWidget(row);
    }
}

QCoro::Task<void> SysBackupPage::backup()
{
    const QPointer<SysBackupPage> self(this);
    if (!co_await uiConfirm(tt(QStringLiteral("确认进行备份吗？"))))
        co_return;
    if (!co_await CommonModel::backupDb())
        co_return; // the client has told why
    uiToast(tt(QStringLiteral("备份成功！")));
    if (self)
        co_await self->loadList();
}

QCoro::Task<void> SysBackupPage::restore(QString name)
{
    const QPointer<SysBackupPage> self(this);
    const auto [date, time] = backupDateTime(name);
    const QString prompt = ttArgs(
        QStringLiteral("还原数据是危险操作！当前业务数据将全部删除，立即还原为【%s %s】的数据，同时还会影响其他正在"
                       "使用人的操作，\n请输入您注册的主手机号确认"),
        QStringList{date, time});
    if (!co_await askMainAccount(prompt, false))
        co_return;
    if (!co_await CommonModel::RestoreDb(name))
        co_return; // the client has told why
    uiToast(tt(QStringLiteral("帐套还原成功！")));
    co_await reloadReplacedFirm(self.data());
}
