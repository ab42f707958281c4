/*
 * Declares the mood and avatar scripts with their byte limits. The database pointer is kept
 * directly and is also used to build the RecordStore member.
 */
#pragma once

#include "scripts/ScriptOutcome.h"
#include "stores/RecordStore.h"

class DemoDatabase;
class ScriptRegistry;
struct ScriptCall;

// The account's own page: shezhixinqing.php (mood text) and touxiang.php (avatar upload).
class AccountScripts
{
public:
    explicit AccountScripts(DemoDatabase* database);

    void registerInto(ScriptRegistry& registry);

    ScriptOutcome setMood(const ScriptCall& call) const;
    ScriptOutcome uploadAvatar(const ScriptCall& call) const;

    static constexpr int MoodByteLimit = 100;
    static constexpr int AvatarByteLimit = 512 * 1024;

private:
    DemoDatabase* m_database;
    RecordStore m_store;
};
