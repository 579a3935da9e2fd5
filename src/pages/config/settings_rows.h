#pragma once

#include "widgets/editor/click_item.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class ItemSwitch;
class QLabel;
class QWidget;

// The rows of the firm's settings pages: a title (with its small grey note) left, the value right.

// The width of a row's title.
inline constexpr int kSettingsTitleWidth = 150;
// The title of a switch row: the row less its padding and the switch at the phone's width.
inline constexpr int kSettingsSwitchTitleWidth = 280;

// A row choosing one of the options from a bottom list; marked is the option ticked in it.
ClickSelectItem<QString> *settingsChooser(const QString &name, const QString &title, const QString &note,
                                          const QStringList &options, const QString &value, std::optional<int> marked,
                                          std::function<void(int)> onSelected);
// A row that runs onTap, its value bold in the indicator colour, trailing (owned) after it.
ClickItem *settingsTapRow(const QString &name, const QString &title, const QString &note, const QString &value,
                          std::function<void()> onTap, QWidget *trailing = nullptr);
// A row with a switch at its end; the row owns title.
ItemSwitch *settingsSwitchRow(const QString &name, QWidget *title, bool value, std::function<void(bool)> onChanged);
// A plain text of the settings pages at size (in points, scaled with the text scale), wrapping.
QLabel *settingsText(const QString &text, double size, QFont::Weight weight, const QColor &color);
