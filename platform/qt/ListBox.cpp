/*
 * Keeps a QListWidget as a sorted list of byte strings with ids. Each item displays a converted
 * text, while its original bytes and id lie under data roles of their own, and comparing,
 * filtering and reading back use those. Adding, resetting and reordering all go through Before for
 * the place and ApplyShown for the visibility. Hidden lines stay in the widget, so every index
 * counts them too. AddString searches by bisection and so needs the lines to be sorted by the
 * current order already, which is why SetOrder sorts them again at once.
 */
#include "platform/qt/ListBox.h"

#include "platform/os/BoundedText.h"
#include "platform/qt/DisplayText.h"

#include <QListWidget>
#include <QSignalBlocker>

#include <algorithm>
#include <cstring>

namespace {
// The raw bytes are kept apart from the item's text, which has been through the display
// conversion.
constexpr int kRawRole = Qt::UserRole + 1;
constexpr int kIdRole = Qt::UserRole + 2;

QListWidget* List(QWidget* widget) {
    // Null when no widget is attached or it is of another class; the callers check for this.
    return qobject_cast<QListWidget*>(widget);
}

QByteArray Raw(const QListWidgetItem* item) {
    return item->data(kRawRole).toByteArray();
}

// Byte-wise order, so a blank sorts before every digit whatever the locale.
bool Greater(const QByteArray& a, const QByteArray& b) {
    // Only the common length is compared and a tie goes to the longer text, so "ab" is greater
    // than "a".
    const int n = static_cast<int>(std::min(a.size(), b.size()));
    const int c = std::memcmp(a.constData(), b.constData(), static_cast<std::size_t>(n));
    return c > 0 || (c == 0 && a.size() > b.size());
}

std::uint64_t Id(const QListWidgetItem* item) {
    return item->data(kIdRole).value<qulonglong>();
}

QListWidgetItem* NewItem(const char* text, qsizetype length, std::uint64_t id) {
    auto* item = new QListWidgetItem(ToDisplayText(text, length));
    item->setData(kRawRole, QByteArray(text, length));
    // Stored as qulonglong because Id reads that same type back out of the variant.
    item->setData(kIdRole, QVariant::fromValue(static_cast<qulonglong>(id)));
    return item;
}
} // namespace

bool CListBox::Before(const QListWidgetItem* a, const QListWidgetItem* b) const {
    // These copies must live until the comparison is done, as a Line only points into them.
    const QByteArray ra = Raw(a);
    const QByteArray rb = Raw(b);
    if (!m_order)
        return Greater(rb, ra);
    return m_order(Line{ra.constData(), Id(a)}, Line{rb.constData(), Id(b)});
}

void CListBox::ApplyShown(QListWidgetItem* item) const {
    const QByteArray raw = Raw(item);
    const bool bShown = !m_shown || m_shown(Line{raw.constData(), Id(item)});
    // A line that hides loses its selection for good: showing it again later does not bring it
    // back.
    if (!bShown)
        item->setSelected(false);
    item->setHidden(!bShown);
}

int CListBox::AddString(const char* line, std::uint64_t id) {
    QListWidget* list = List(m_pWidget);
    if (!list || !line)
        return -1;
    auto* item = NewItem(line, static_cast<qsizetype>(std::strlen(line)), id);
    // First line that comes after the new one: the new line goes right before it.
    int lo = 0;
    // Bisection keeps equal lines in order of arrival. Adding 5 to 3 5 7: at mid 1, 5 is not
    // before 5, so lo becomes 2; at mid 2, 5 is before 7, so hi becomes 2 and the line goes in at
    // 2.
    int hi = list->count();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (Before(item, list->item(mid)))
            hi = mid;
        else
            lo = mid + 1;
    }
    list->insertItem(lo, item);
    // Only after the insert, because an item's selected and hidden states are kept by the widget
    // it belongs to.
    ApplyShown(item);
    return lo;
}

void CListBox::SetOrder(Order order) {
    m_order = std::move(order);
    QListWidget* list = List(m_pWidget);
    if (!list)
        return;
    QListWidgetItem* current = list->currentItem();
    // Taking an item out of the list loses its selection, so the flag is saved beside the pointer.
    std::vector<std::pair<QListWidgetItem*, bool>> items;
    items.reserve(static_cast<std::size_t>(list->count()));
    for (int i = 0; i < list->count(); ++i)
        items.emplace_back(list->item(i), list->item(i)->isSelected());
    // Keeps the selection model quiet until the return, so listeners do not hear the selection and
    // the current line come and go while the list is rebuilt.
    const QSignalBlocker blocker(list->selectionModel());
    // takeItem hands the item over without deleting it, so the saved pointers stay good until
    // addItem gives the items back to the widget.
    while (list->count() > 0)
        list->takeItem(list->count() - 1);
    std::stable_sort(items.begin(), items.end(),
                     [this](const auto& a, const auto& b) { return Before(a.first, b.first); });
    for (const auto& [item, bSelected] : items) {
        list->addItem(item);
        ApplyShown(item);
        // The filter has just been applied again, and a line that it refuses must not become
        // selected.
        if (bSelected && !item->isHidden())
            item->setSelected(true);
    }
    // NoUpdate moves the caret without touching the selection just restored.
    if (current)
        list->setCurrentItem(current, QItemSelectionModel::NoUpdate);
}

void CListBox::SetShownFilter(Shown shown) {
    m_shown = std::move(shown);
    QListWidget* list = List(m_pWidget);
    if (!list)
        return;
    // The answer is stored as the item's hidden flag. When what the filter looks at changes, lines
    // already in the list keep the old answer until this or SetOrder runs again.
    for (int i = 0; i < list->count(); ++i)
        ApplyShown(list->item(i));
}

bool CListBox::IsLineShown(int index) const {
    QListWidget* list = List(m_pWidget);
    return list && index >= 0 && index < list->count() && !list->item(index)->isHidden();
}

int CListBox::GetShownCount() const {
    QListWidget* list = List(m_pWidget);
    if (!list)
        return 0;
    int n = 0;
    for (int i = 0; i < list->count(); ++i)
        n += list->item(i)->isHidden() ? 0 : 1;
    return n;
}

std::uint64_t CListBox::GetItemId(int index) const {
    QListWidget* list = List(m_pWidget);
    if (!list || index < 0 || index >= list->count())
        return 0;
    return Id(list->item(index));
}

void CListBox::ResetLines(std::vector<std::pair<std::string, std::uint64_t>> lines) {
    QListWidget* list = List(m_pWidget);
    if (!list)
        return;
    std::vector<QListWidgetItem*> items;
    items.reserve(lines.size());
    for (const auto& [text, id] : lines)
        items.push_back(NewItem(text.data(), static_cast<qsizetype>(text.size()), id));
    // Stable, so equal lines keep the order in which they were given, as
    // inserting each after every line that does not come after it does.
    std::stable_sort(
        items.begin(), items.end(),
        [this](const QListWidgetItem* a, const QListWidgetItem* b) { return Before(a, b); });
    // Deletes the old items, and the selection goes with them; the widget then owns each new item
    // as it is added.
    list->clear();
    for (QListWidgetItem* item : items) {
        list->addItem(item);
        ApplyShown(item);
    }
}

int CListBox::GetText(int index, char* buffer) const {
    QListWidget* list = List(m_pWidget);
    if (!list || index < 0 || index >= list->count()) {
        // A bad index leaves an empty string, so a caller that overlooks the -1 does not read an
        // older line.
        if (buffer)
            buffer[0] = '\0';
        return -1;
    }
    const QByteArray raw = Raw(list->item(index));
    CopyText(buffer, kLineBufferSize, raw.constData());
    // Measured in the buffer and not in the stored bytes, so a line that was cut gives its cut
    // length.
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
    // takeItem gives up the widget's ownership, so the item has to be deleted here.
    delete list->takeItem(index);
    return list->count();
}

int CListBox::GetSelCount() const {
    QListWidget* list = List(m_pWidget);
    if (!list)
        return 0;
    int n = 0;
    for (int i = 0; i < list->count(); ++i)
        n += list->item(i)->isSelected() && !list->item(i)->isHidden() ? 1 : 0;
    return n;
}

int CListBox::GetSelItems(int nMax, int* indices) const {
    QListWidget* list = List(m_pWidget);
    if (!list || !indices)
        return 0;
    int n = 0;
    // The bound is checked before each store, so an nMax of 0 or less writes nothing.
    for (int i = 0; i < list->count() && n < nMax; ++i)
        if (list->item(i)->isSelected() && !list->item(i)->isHidden())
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
        // This reaches hidden lines as well, which is why GetSelCount and GetSelItems test
        // isHidden for themselves.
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
