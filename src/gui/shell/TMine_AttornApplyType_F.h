#pragma once

#include <QDialog>

class QRadioButton;

namespace kq {

// Asks which part of a partial transfer a new application entry describes: "转让部分" ("1")
// or "保留部分" ("2").
class TMine_AttornApplyType_F : public QDialog
{
    Q_OBJECT
public:
    explicit TMine_AttornApplyType_F(QWidget* parent = nullptr);

    void setPart(const QString& part) { m_part = part; }
    QString part() const { return m_part; }

    void Button1Click();

private:
    QRadioButton* m_radioButton1;
    QRadioButton* m_radioButton2;
    QString m_part;
};

// True with `part` set to the choice when the dialog was confirmed; otherwise false and `part`
// unchanged.
bool ShowAttornApplyType(QString& part, QWidget* parent = nullptr);

} // namespace kq
