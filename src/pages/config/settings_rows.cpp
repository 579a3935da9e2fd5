#include "pages/config/settings_rows.h"

#include "util/env.h"
#include "widgets/switch/item_switch.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

ClickSelectItem<QString> *settingsChooser(const QString &name, const QString &title, const QString &note,
                                          const QStringList &options, const QString &value, std::optional<int> marked,
                                          std::function<void(int)> onSelected)
{
    ClickSelectItem<QString>::Params p;
    p.title = title;
    p.subtitle = note;
    p.titleWidth = kSettingsTitleWidth;
    p.textAlign = Qt::AlignRight;
    p.items = options;
    p.value = value;
    p.selectedIndex = marked;
    p.onSelected = std::move(onSelected);
    auto *item = new ClickSelectItem<QString>(std::move(p));
    item->setObjectName(name);
    return item;
}

ClickItem *settingsTapRow(const QString &name, const QString &title, const QString &note, const QString &value,
                          std::function<void()> onTap, QWidget *trailing)
{
    ClickItem::Params p;
    p.title = title;
    p.subtitle = note;
    p.titleWidth = kSettingsTitleWidth;
    p.textAlign = Qt::AlignRight;
    p.value = value;
    p.hint = QString();
    p.onTap = std::move(onTap);
    p.trailing = trailing;
    p.valueStyle = TextStyle{13.6, QFont::Bold, currentTheme().general.indicator};
    auto *item = new ClickItem(std::move(p));
    item->setObjectName(name);
    return item;
}

ItemSwitch *settingsSwitchRow(const QString &name, QWidget *title, bool value, std::function<void(bool)> onChanged)
{
    ItemSwitch::Params p;
    p.title = title;
    p.titleWidth = kSettingsSwitchTitleWidth;
    p.value = value;
    p.padding = QMargins(0, 10, 0, 10);
    p.onChanged = std::move(onChanged);
    auto *row = new ItemSwitch(std::move(p));
    row->setObjectName(name);
    return row;
}

QLabel *settingsText(const QString &text, double size, QFont::Weight weight, const QColor &color)
{
    QLabel *label = plainLabel(text, size * ENV::fontScale, color, weight);
    label->setWordWrap(true);
    return label;
}
