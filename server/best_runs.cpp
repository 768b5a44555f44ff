// Reading the run summaries of every player and ranking them.
#include "best_runs.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>
#include <vector>

#include "server_rules.h"

namespace pinfall::server {

namespace {

namespace fs = std::filesystem;

struct Record {
    std::string name;
    std::string run;  // the journal's file name in runs/
    std::map<std::string, std::string> fields;
    long number(const std::string& key) const {
        auto it = fields.find(key);
        return it == fields.end() ? 0 : std::strtol(it->second.c_str(), nullptr, 10);
    }
};

// A summary is one line of key=value words.
Record readSummary(const std::string& name, const fs::path& file) {
    std::ifstream in(file);
    std::string line, word;
    std::getline(in, line);
    std::istringstream words(line);
    Record record{name, file.stem().string(), {}};
    while (words >> word)
        if (auto eq = word.find('='); eq != std::string::npos)
            record.fields[word.substr(0, eq)] = word.substr(eq + 1);
    return record;
}

std::vector<Record> allRecords(const std::string& dataDir) {
    std::vector<Record> records;
    std::error_code ignored;
    for (const auto& player : fs::directory_iterator(dataDir + "/players", ignored)) {
        std::string name = player.path().filename().string();
        if (!validName(name)) continue;
        for (const auto& file : fs::directory_iterator(player.path() / "runs", ignored))
            if (file.path().extension() == ".summary")
                records.push_back(readSummary(name, file.path()));
    }
    return records;
}

std::string recordJson(const Record& record) {
    std::string json =
        "{\"name\":" + jsonQuoted(record.name) + ",\"run\":" + jsonQuoted(record.run);
    for (const char* key : {"start", "ending"})
        json += ",\"" + std::string(key) +
                "\":" + jsonQuoted(record.fields.count(key) ? record.fields.at(key) : "");
    for (const char* key : {"won", "lost", "tournaments", "streak", "keys"})
        json += ",\"" + std::string(key) + "\":" + std::to_string(record.number(key));
    return json + "}";
}

}  // namespace

std::string bestRunsJson(const std::string& dataDir, std::size_t most) {
    std::vector<Record> records = allRecords(dataDir);
    std::sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
        return std::tuple(a.number("tournaments"), a.number("won"), a.number("streak")) >
               std::tuple(b.number("tournaments"), b.number("won"), b.number("streak"));
    });
    if (records.size() > most) records.resize(most);
    std::string body = "[";
    for (const Record& record : records) {
        if (body.size() > 1) body += ",";
        body += recordJson(record);
    }
    return body + "]";
}

}  // namespace pinfall::server
