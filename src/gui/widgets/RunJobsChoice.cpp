/*
 * Fills a combo with the job counts 1 to kMaxRunJobs, each item carrying its count as item data,
 * and ties the choice to one application setting. The constructor fills the combo silently and
 * selects the stored value. It then writes the setting on every index change. The event filter
 * reselects the stored value each time the combo is shown, so a change made through another combo
 * appears here too.
 */
#include "gui/widgets/RunJobsChoice.h"

#include <QComboBox>
#include <QEvent>
#include <QSettings>
#include <QSignalBlocker>

#include "core/run_workers.h"

namespace {
const QString kSection = QStringLiteral("Runs");
const QString kJobs = QStringLiteral("Jobs");
}  // namespace

RunJobsChoice::RunJobsChoice(QComboBox* combo) : QObject(combo), m_combo(combo) {
    {
        const QSignalBlocker quiet(combo);
        combo->clear();
        for (int jobs = 1; jobs <= tandrel::kMaxRunJobs; ++jobs)
            combo->addItem(QString::number(jobs), jobs);
    }
    load();
    connect(combo, &QComboBox::currentIndexChanged, this, [this] {
        QSettings settings;
        settings.beginGroup(kSection);
        settings.setValue(kJobs, jobs());
    });
    combo->installEventFilter(this);
}

int RunJobsChoice::stored() {
    QSettings settings;
    settings.beginGroup(kSection);
    bool ok = false;
    // A stored value that does not convert to an int falls back to the default. One that does
    // convert is clamped into the run-job range before use.
    const int jobs = settings.value(kJobs, tandrel::kDefaultRunJobs).toInt(&ok);
    return ok ? tandrel::clampRunJobs(jobs) : tandrel::kDefaultRunJobs;
}

int RunJobsChoice::jobs() const {
    return tandrel::clampRunJobs(m_combo->currentData().toInt());
}

void RunJobsChoice::load() {
    // Blocked so that reselecting the stored value does not write it straight back through the
    // change handler.
    const QSignalBlocker quiet(m_combo);
    m_combo->setCurrentIndex(m_combo->findData(stored()));
}

bool RunJobsChoice::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_combo && event->type() == QEvent::Show) load();
    return QObject::eventFilter(watched, event);
}
