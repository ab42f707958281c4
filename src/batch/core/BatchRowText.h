#pragma once

#include "batch/core/BatchRow.h"

#include <QString>
#include <QStringList>

// How a batch row reads to the user, on the page, in the exported results and in the
// command-line runner's lines.
class BatchRowText
{
public:
    // "待提交", "提交中", "处理中", "成功", "失败", "被拒绝", "未确认", and for the rows
    // never sent "无效" and "已取消".
    static QString status(BatchRowStatus status);
    // "话费" or "流量"; the text as read for a kind the batch does not carry.
    static QString kind(const BatchRow& row);
    // "100元", "1G", "500M".
    static QString faceValue(const BatchRow& row);
    // "98.5元" once priced, empty before.
    static QString price(const BatchRow& row);
    // What the user should know about the row: why it is invalid, that it repeats an earlier
    // row, or the service's text.
    static QString detail(const BatchRow& row);

    // The exported results: a header and one line per row.
    static QStringList exportHeader();
    static QStringList exportLine(const BatchRow& row);
};
