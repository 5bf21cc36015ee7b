/*
 * Finds a rule by exact key; the result points into the record's own rules.
 */
#include "servers/ServerRules.h"

const std::string* RuleValue(const CServerInfo& info, const char* key) {
    for (const ServerRule& rule : info.m_rules)
        if (rule.key == key)
            return &rule.value;
    return nullptr;
}
