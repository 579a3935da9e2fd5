#include "pages/home/home_search_page.h"

#include "model/firm.h"
#include "util/translate.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/text_editor.h"
#include "widgets/module/module_icon.h"
#include "widgets/mouse/mouse_moved_title.h"
#include "widgets/route/routes.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int kSearchGlyph = 59260;
constexpr int kCloseGlyph = 0xE620;
} // namespace

HomeSearchPage::HomeSearchPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("homeSearchPage"));
    const ThemeData &theme = currentTheme();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 10);
    column->setSpacing(0);

    auto *head = new QWidget;
    auto *headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->setSpacing(8);
    m_field = new TextEditor({.hintText = tt(QStringLiteral("输入模块名称查找")),
                              .autofocus = true,
                              .showClear = true,
                              .fillColor = theme.general.scaffoldBackground,
                              .height = 36,
                              .onChange = [this](const QString &text) { search(text); }});
    m_field->setObjectName(QStringLiteral("homeSearchField"));
    headRow->addWidget(m_field, 1);
    auto *close = new ExIconButton({.icon = kCloseGlyph,
                                    .onPressed = [] { Routes::inst().back(); },
                                    .iconSize = 20,
                                    .color = theme.general.hint});
    close->setObjectName(QStringLiteral("homeSearchClose"));
    headRow->addWidget(close);
    column->addWidget(new MouseMovedTitle(head, {}, this));

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *listHost = new QWidget;
    m_list = new QVBoxLayout(listHost);
    m_list->setContentsMargins(10, 0, 10, 0);
    m_list->setSpacing(2);
    m_list->addStretch(1);
    scroll->setWidget(listHost);
    scroll->viewport()->setAutoFillBackground(false);
    listHost->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    search(QString());
}

void HomeSearchPage::search(const QString &text)
{
    for (ExIconButton *entry : std::as_const(m_entries))
        delete entry;
    m_entries.clear();
    const QString needle = text.trimmed();
    const ThemeData &theme = currentTheme();
    int at = 0;
    for (const auto &[id, module] : Firm::moduleList) {
        if (id == 0 || (!needle.isEmpty() && !module.name.value_or(QString()).contains(needle, Qt::CaseInsensitive)))
            continue;
        auto *entry = new ExIconButton({.icon = kSearchGlyph,
                                        .text = plainLabel(module.name.value_or(QString()), 14.2, theme.components.textColor),
                                        .onPressed =
                                            [moduleId = id] {
                                                // This window (and this entry) goes first, so the
                                                // module opens over the main window alone.
                                                const qint64 chosen = moduleId;
                                                Routes::inst().back();
                                                ModuleActions::open(chosen, false);
                                            },
                                        .padding = QMargins(8, 8, 8, 8),
                                        .iconSize = 16,
                                        .alignment = Qt::AlignLeft | Qt::AlignVCenter,
                                        .color = theme.general.hint});
        entry->setObjectName(QStringLiteral("homeSearchModule"));
        entry->setProperty("moduleId", id);
        m_list->insertWidget(at++, entry);
        m_entries.append(entry);
    }
}

void HomeSearchPage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), currentTheme().general.card);
}
