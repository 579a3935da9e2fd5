#pragma once

class QLineSeries;
class QWidget;

// Shows the value of the point under the pointer as a tooltip while it hovers over line (the
// value with the firm's total decimals), over view; hides it when the pointer leaves. The points
// are taken to sit at x = 0, 1, 2, …, one per category of the axis below.
void showLineValueTips(QLineSeries *line, QWidget *view);
