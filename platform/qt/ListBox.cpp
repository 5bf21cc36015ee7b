#include "platform/qt/ListBox.h"

#include "platform/os/BoundedText.h"
#include "platform/qt/DisplayText.h"

#include <QListWidget>

#include <algorithm>
#include <cstring>

namespace {
constexpr int kRawRole = Qt::UserRole + 1;
constexpr int kTagRole = Qt::UserRole + 2;

QListWidget* List(QWidget* widget) {
    return qobject_cast<QListWidget*>(widget);
}

QByteArray Raw(const QListWidgetItem* item) {
    return item->data(kRawRole).toByteArray();
}

// Byte-wise order, so a blank sorts before every digit whatever the locale.
bool Greater(const QByteArray& a, const QByteArray& b) {
    const int n = static_cast<int>(std::min(a.size(), b.size()));
    const int c = std::memcmp(a.constData(), b.constData(), static_cast<std::size_t>(n));
    return c > 0 || (c == 0 && a.size() > b.size());
}
} // namespace

int CListBox::AddString(const char* line, const void* tag) {
    QListWidget* list = List(m_pWidget);
    if (!list || !line)
        return -1;
    const QByteArray raw(line);
    // First line that is greater: the new line goes right before it.
    int lo = 0;
    int hi = list->count();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (Greater(Raw(list->item(mid)), raw))
            hi = mid;
        else
            lo = mid + 1;
    }
    auto* item = new QListWidgetItem(ToDisplayText(raw.constData(), raw.size()));
    item->setData(kRawRole, raw);
    item->setData(kTagRole, QVariant::fromValue(reinterpret_cast<quintptr>(tag)));
    list->insertItem(lo, item);
    return lo;
}

const void* CListBox::GetItemTag(int index) const {
    QListWidget* list = List(m_pWidget);
    if (!list || index < 0 || index >= list->count())
        return nullptr;
    return reinterpret_cast<const void*>(list->item(index)->data(kTagRole).value<quintptr>());
}

void CListBox::ResetLines(std::vector<std::pair<std::string, const void*>> lines) {
    QListWidget* list = List(m_pWidget);
    if (!list)
        return;
    // Stable, so equal lines keep the order in which they were given, as
    // inserting each after every line that is not greater does.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    list->clear();
    for (const auto& [text, tag] : lines) {
        auto* item = new QListWidgetItem(ToDisplayText(text.data(), text.size()));
        item->setData(kRawRole, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
        item->setData(kTagRole, QVariant::fromValue(reinterpret_cast<quintptr>(tag)));
        list->addItem(item);
    }
}

int CListBox::GetText(int index, char* buffer) const {
    QListWidget* list = List(m_pWidget);
    if (!list || index < 0 || index >= list->count()) {
        if (buffer)
            buffer[0] = '\0';
        return -1;
    }
    const QByteArray raw = Raw(list->item(index));
    CopyText(buffer, kLineBufferSize, raw.constData());
    return static_cast<int>(std::strlen(buffer));
}

int CListBox::GetCount() const {
    QListWidget* list = List(m_pWidget);
    return list ? list->count() : 0;
}

void CListBox::ResetContent() {
    if (QListWidget* list = List(m_pWidget))
        list->clear();
}

int CListBox::DeleteString(int index) {
    QListWidget* list = List(m_pWidget);
    if (!list || index < 0 || index >= list->count())
        return -1;
    delete list->takeItem(index);
    return list->count();
}

int CListBox::GetSelCount() const {
    QListWidget* list = List(m_pWidget);
    if (!list)
        return 0;
    int n = 0;
    for (int i = 0; i < list->count(); ++i)
        n += list->item(i)->isSelected() ? 1 : 0;
    return n;
}

int CListBox::GetSelItems(int nMax, int* indices) const {
    QListWidget* list = List(m_pWidget);
    if (!list || !indices)
        return 0;
    int n = 0;
    for (int i = 0; i < list->count() && n < nMax; ++i)
        if (list->item(i)->isSelected())
            indices[n++] = i;
    return n;
}

int CListBox::GetCaretIndex() const {
    QListWidget* list = List(m_pWidget);
    if (!list || list->count() == 0)
        return -1;
    const int row = list->currentRow();
    return row < 0 ? 0 : row;
}

void CListBox::SetCaretIndex(int index) {
    if (QListWidget* list = List(m_pWidget))
        list->setCurrentRow(index, QItemSelectionModel::NoUpdate);
}

void CListBox::SetSel(int index, bool bSelect) {
    QListWidget* list = List(m_pWidget);
    if (!list)
        return;
    if (index == -1) {
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setSelected(bSelect);
    } else if (index >= 0 && index < list->count()) {
        list->item(index)->setSelected(bSelect);
    }
}

bool CListBox::GetSel(int index) const {
    QListWidget* list = List(m_pWidget);
    return list && index >= 0 && index < list->count() && list->item(index)->isSelected();
}
