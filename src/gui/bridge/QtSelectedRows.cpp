/*
 * Keeps a mutex-guarded mirror of the selected rows for worker threads and forwards each change to
 * the selected-list model on this object's thread. Writes by row change the mirror at once and
 * queue a model update tagged with the current generation. setRows bumps the generation, so
 * updates queued before a rebuild find a mismatch and do nothing. Writes by device id do the
 * lookup and the change inside the queued call, on whichever row holds that id when it runs.
 */
#include "gui/bridge/QtSelectedRows.h"

#include <QThread>

#include "gui/models/SelectedListModel.h"

QtSelectedRows::QtSelectedRows(SelectedListModel* model, QObject* parent)
    : QObject(parent), m_model(model) {}

int QtSelectedRows::rowCount() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_rows.size());
}

std::optional<tandrel::FoundDevice> QtSelectedRows::device(int row) const {
    std::lock_guard lock(m_mutex);
    // An out-of-range row, negative included, gives nullopt rather than failing; preview and
    // status below give a default value the same way.
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return std::nullopt;
    return m_rows[static_cast<std::size_t>(row)].device;
}

tandrel::UiText QtSelectedRows::preview(int row) const {
    std::lock_guard lock(m_mutex);
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return {};
    return m_rows[static_cast<std::size_t>(row)].preview;
}

tandrel::RowStatus QtSelectedRows::status(int row) const {
    std::lock_guard lock(m_mutex);
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return {};
    return m_rows[static_cast<std::size_t>(row)].status;
}

std::vector<tandrel::SelectedRow> QtSelectedRows::startedRows() const {
    std::lock_guard lock(m_mutex);
    return m_rows;
}

void QtSelectedRows::setPreview(int row, const tandrel::UiText& preview) {
    changeRow(row, [preview](tandrel::SelectedRow& r) { r.preview = preview; });
}

void QtSelectedRows::setStatus(int row, const tandrel::RowStatus& status) {
    changeRow(row, [status](tandrel::SelectedRow& r) { r.status = status; });
}

void QtSelectedRows::setProgress(int row, int percent) {
    changeRow(row, [percent](tandrel::SelectedRow& r) { r.status.progress = percent; });
}

void QtSelectedRows::setTransferProgress(int row, int percent) {
    changeRow(row, [percent](tandrel::SelectedRow& r) { r.status.sent = percent; });
}

void QtSelectedRows::setDevicePreview(std::uint64_t deviceId, const tandrel::UiText& preview) {
    changeDeviceRow(deviceId, [preview](tandrel::SelectedRow& r) { r.preview = preview; });
}

void QtSelectedRows::setDeviceStatus(std::uint64_t deviceId, const tandrel::RowStatus& status) {
    changeDeviceRow(deviceId, [status](tandrel::SelectedRow& r) { r.status = status; });
}

void QtSelectedRows::setDeviceProgress(std::uint64_t deviceId, int percent) {
    changeDeviceRow(deviceId, [percent](tandrel::SelectedRow& r) { r.status.progress = percent; });
}

void QtSelectedRows::setDeviceTransferProgress(std::uint64_t deviceId, int percent) {
    changeDeviceRow(deviceId, [percent](tandrel::SelectedRow& r) { r.status.sent = percent; });
}

void QtSelectedRows::changeRow(int row, const RowChange& change) {
    // The generation is read under the same lock as the change, so it matches the list the change
    // went into. A write made at generation 3, followed by a setRows that makes it 4, leaves the
    // queued apply returning early.
    unsigned generation = 0;
    {
        std::lock_guard lock(m_mutex);
        if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
        change(m_rows[static_cast<std::size_t>(row)]);
        generation = m_generation;
    }
    auto apply = [this, row, generation] {
        {
            std::lock_guard lock(m_mutex);
            if (generation != m_generation) return;
        }
        applyToModel(row);
    };
    // On the UI thread the model is updated at once. From a worker the apply is queued to this
    // object, which keeps the model updates in the order the writes were made.
    if (QThread::currentThread() == thread())
        apply();
    else
        QMetaObject::invokeMethod(this, std::move(apply), Qt::QueuedConnection);
}

void QtSelectedRows::changeDeviceRow(std::uint64_t deviceId, RowChange change) {
    auto apply = [this, deviceId, change = std::move(change)] {
        int row = -1;
        {
            std::lock_guard lock(m_mutex);
            // There is no break here, so if several rows carry the same id, the last one is
            // changed.
            for (std::size_t i = 0; i < m_rows.size(); ++i)
                if (m_rows[i].device.id == deviceId) row = static_cast<int>(i);
            if (row < 0) return;
            change(m_rows[static_cast<std::size_t>(row)]);
        }
        applyToModel(row);
    };
    if (QThread::currentThread() == thread())
        apply();
    else
        QMetaObject::invokeMethod(this, std::move(apply), Qt::QueuedConnection);
}

// The model takes the row as the mirror holds it now: later writes already in the mirror show
// a moment early, never out of order.
void QtSelectedRows::applyToModel(int row) {
    // QPointer turns null once the model is destroyed; then only the mirror holds the change.
    if (!m_model) return;
    tandrel::SelectedRow current;
    {
        // The row is copied out under the lock and the model is updated without holding it.
        std::lock_guard lock(m_mutex);
        if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
        current = m_rows[static_cast<std::size_t>(row)];
    }
    m_model->setPreview(row, current.preview);
    m_model->setStatus(row, current.status);
}

void QtSelectedRows::setRows(std::vector<tandrel::SelectedRow> rows) {
    {
        std::lock_guard lock(m_mutex);
        // The mirror takes a copy so that the vector itself can be moved into the model
        // afterwards.
        m_rows = rows;
        ++m_generation;
    }
    if (m_model) m_model->setRows(std::move(rows));
}
