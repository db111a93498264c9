#pragma once

#include "gui/forms/FormHost.h"

#include <QComboBox>
#include <QStringList>
#include <gtest/gtest.h>

namespace kq::test {

// Stands in for the main window's entry lists when a form is tested on its own: the ids and
// captions a form writes back land here.
class FakeHost : public FormHost
{
public:
    FakeHost(QStringList entryIds = { "7", "-1" }, QStringList entryCaptions = { "a", "b" }, int selected = 1)
        : ids(std::move(entryIds))
        , captions(std::move(entryCaptions))
        , m_selected(selected)
    {
    }
    int selectedEntryIndex() const override { return m_selected; }
    QString entryId(int index) const override { return ids.value(index); }
    void setEntryId(int index, const QString& id) override { ids[index] = id; }
    void setEntryCaption(int index, const QString& caption) override { captions[index] = caption; }

    QStringList ids;
    QStringList captions;

private:
    int m_selected;
};

// Chooses the item with `text`; fails the test when the combo has none.
inline void selectByText(QComboBox* combo, const QString& text)
{
    const int i = combo->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    combo->setCurrentIndex(i);
}

} // namespace kq::test
