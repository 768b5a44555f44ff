// The plain-text reports of journals: the one line of a check and the career records.
#pragma once

#include <string>

#include "run/career.h"
#include "run/run_record.h"

namespace pinfall::app {

// "1234 keys, 56 turn ends, 3 matches won, 1 lost: ok", or, for a journal that goes wrong, its keys
// and what came before the fault: "1234 keys; up to key 345, 20 turn ends, 1 match won, 0 lost:
// goes wrong at key 345".
std::string checkLine(std::size_t keysInJournal, const RunCheck& check);

// The career: the totals, then the ten best runs with their journals' paths.
std::string recordsText(const Career& career, const std::string& stateDir);

// Seconds as H:MM:SS.
std::string playedTime(long long seconds);

// `pinfall --replay FILE --check`: prints the line and returns the exit status.
int checkJournalFile(const std::string& path);

// `pinfall --records`: prints the career of the state directory; returns the exit status.
int printRecords(const std::string& stateDir);

}  // namespace pinfall::app
