#pragma once

#include <QWidget>

class QAbstractItemView;
class QToolButton;

namespace kq {

// The four record buttons under a grid: first, prior, next, last. A button makes that row the
// view's current row and then emits moved(row); buttons that would not move are disabled.
class GridNavigator : public QWidget
{
    Q_OBJECT
public:
    enum Button { First, Prior, Next, Last };

    explicit GridNavigator(QAbstractItemView* view, QWidget* parent = nullptr);

    QToolButton* button(Button b) const;
    // Re-reads the view's row count and current row (the model's signals do this as well).
    void updateButtons();

public Q_SLOTS:
    void click(kq::GridNavigator::Button b);

Q_SIGNALS:
    void moved(int row);

private:
    QAbstractItemView* m_view;
    QToolButton* m_buttons[4] = {};
};

} // namespace kq
