// What the profile must hold for any file: every read is bounded and each
// setting stays terminated inside its field, and a write changes the one key
// written and no other.
#pragma once

#include "app/Settings.h"
#include "app/SettingsKeys.h"
#include "platform/os/Profile.h"
#include "platform/os/ProfileEdit.h"
#include "platform/os/ProfileSnapshot.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace fuzzcheck {

// The key that the write goes to: one of the program's keys, chosen by the
// input's first byte, or a key of a section that no file names.
inline void ChooseKey(unsigned char selector, std::string& section, std::string& key) {
    if (selector < kSettingKeyCount) {
        section = kSettingKeys[selector].section;
        key = kSettingKeys[selector].key;
    } else {
        section = "Fuzz Extra";
        key = "Written";
    }
}

// The edit's lines as Commit puts them in the file, without its durable
// replacement: the replacement does not depend on the text (its own tests
// cover it), and two syncs an input would hold the fuzzer to the disk's pace.
inline bool PutLines(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines)
        out << line << '\n';
    return static_cast<bool>(out);
}

// path: a file that this check may overwrite, in a directory of its own. The
// file is read once for every key, as Settings::Load reads it, so an input
// costs a few openings and no sync.
inline std::string CheckProfile(const std::uint8_t* data, std::size_t size,
                                const std::string& path) {
    if (size == 0)
        return {};
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
        if (!out)
            return {};
    }
    std::vector<std::string> before;
    {
        const CProfileSnapshot profile(path);
        for (std::size_t i = 0; i < kSettingKeyCount; ++i) {
            const SettingKey& k = kSettingKeys[i];
            profile.GetInt(k.section, k.key, k.nDefault);
            before.push_back(profile.GetString(k.section, k.key, "\x01missing"));
            if (before.back().find('\n') != std::string::npos)
                return std::string("value with a line end: ") + k.key;
        }
    }

    SetAppProfilePath(path);
    Settings settings;
    std::memset(&settings, 'x', sizeof settings);
    settings.Load();
    for (std::size_t i = 0; i < kSettingKeyCount; ++i) {
        const SettingKey& k = kSettingKeys[i];
        if (k.pText && !std::memchr(k.pText(settings), 0, k.textSize))
            return std::string("setting without terminator: ") + k.key;
    }

    std::string section, key;
    ChooseKey(data[0], section, key);
    CProfileEdit edit(path);
    if (edit.Error() != 0)
        return {};
    edit.SetInt(section.c_str(), key.c_str(), -4711);
    if (!PutLines(path, edit.Lines()))
        return {};
    const CProfileSnapshot after(path);
    if (after.GetInt(section.c_str(), key.c_str(), 0) != -4711 ||
        after.GetString(section.c_str(), key.c_str(), "") != "-4711")
        return "written value not read back: [" + section + "] " + key;
    for (std::size_t i = 0; i < kSettingKeyCount; ++i) {
        const SettingKey& k = kSettingKeys[i];
        if (section == k.section && key == k.key)
            continue;
        if (after.GetString(k.section, k.key, "\x01missing") != before[i])
            return "writing [" + section + "] " + key + " changed " + k.key;
    }
    return {};
}

} // namespace fuzzcheck
