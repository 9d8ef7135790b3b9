<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AnalogGroupModel</name>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>值</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>单位</translation>
    </message>
</context>
<context>
    <name>AsduModel</name>
    <message>
        <source>Group</source>
        <translation>组号</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>条目号</translation>
    </message>
    <message>
        <source>KOD</source>
        <translation>KOD</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>宽度</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>数目</translation>
    </message>
    <message>
        <source>Raw Data</source>
        <translation>原始数据</translation>
    </message>
    <message>
        <source>Parsed Value</source>
        <translation>解析值</translation>
    </message>
</context>
<context>
    <name>AutoCloseDialog</name>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CheckTableModel</name>
    <message>
        <source>This cell cannot be checked</source>
        <translation>此单元格不可勾选</translation>
    </message>
</context>
<context>
    <name>CheckTableView</name>
    <message>
        <source>Check</source>
        <translation>勾选</translation>
    </message>
    <message>
        <source>Uncheck</source>
        <translation>取消勾选</translation>
    </message>
</context>
<context>
    <name>DescRenameModel</name>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>New Name</source>
        <translation>新名称</translation>
    </message>
</context>
<context>
    <name>ExclusiveCheckTableModel</name>
    <message>
        <source>This cell cannot be checked</source>
        <translation>此单元格不可勾选</translation>
    </message>
</context>
<context>
    <name>Iec103AsduWidget</name>
    <message>
        <source>IEC 60870-5-103 ASDU Parser</source>
        <translation>IEC 60870-5-103 ASDU 解析器</translation>
    </message>
    <message>
        <source>Enter ASDU in hex, e.g., 0A 81 09 01 FE F1 04 2A ...</source>
        <translation>输入十六进制 ASDU，例如 0A 81 09 01 FE F1 04 2A ...</translation>
    </message>
    <message>
        <source>Parse</source>
        <translation>解析</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Parse Error</source>
        <translation>解析错误</translation>
    </message>
    <message>
        <source>Failed to parse the ASDU. Please check the hex format and length.</source>
        <translation>ASDU 解析失败，请检查十六进制格式和长度。</translation>
    </message>
</context>
<context>
    <name>LEDDelegate</name>
    <message>
        <source>Green</source>
        <translation>绿</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>红</translation>
    </message>
</context>
<context>
    <name>LogViewerWidget</name>
    <message>
        <source>Log Viewer</source>
        <translation>日志查看器</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>缩小</translation>
    </message>
    <message>
        <source>Auto Scroll</source>
        <translation>自动滚动</translation>
    </message>
    <message>
        <source>Scroll to Top</source>
        <translation>滚动到顶部</translation>
    </message>
    <message>
        <source>Scroll to Bottom</source>
        <translation>滚动到底部</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清空</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Failed to open log file:
%1</source>
        <translation>无法打开日志文件：
%1</translation>
    </message>
    <message>
        <source>Pause Refresh</source>
        <translation>暂停刷新</translation>
    </message>
    <message>
        <source>Resume Refresh</source>
        <translation>恢复刷新</translation>
    </message>
    <message>
        <source>Clear View</source>
        <translation>清空视图</translation>
    </message>
</context>
<context>
    <name>LogWidget</name>
    <message>
        <source>Log Viewer</source>
        <translation>日志查看器</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>缩小</translation>
    </message>
    <message>
        <source>Save Text</source>
        <translation>保存文本</translation>
    </message>
    <message>
        <source>Export HTML</source>
        <translation>导出 HTML</translation>
    </message>
    <message>
        <source>Auto Scroll</source>
        <translation>自动滚动</translation>
    </message>
    <message>
        <source>Scroll to Top</source>
        <translation>滚动到顶部</translation>
    </message>
    <message>
        <source>Scroll to Bottom</source>
        <translation>滚动到底部</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Sent Only</source>
        <translation>仅发送</translation>
    </message>
    <message>
        <source>Received Only</source>
        <translation>仅接收</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清空</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Parse</source>
        <translation>解析</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Received</source>
        <translation>接收</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>The file could not be saved.</source>
        <translation>文件保存失败。</translation>
    </message>
    <message>
        <source>The file was saved successfully. Do you want to open the folder containing the file?</source>
        <translation>文件保存成功。是否打开文件所在的文件夹？</translation>
    </message>
    <message>
        <source>Text Files (*.txt)</source>
        <translation>文本文件 (*.txt)</translation>
    </message>
    <message>
        <source>HTML Files (*.html)</source>
        <translation>HTML 文件 (*.html)</translation>
    </message>
</context>
<context>
    <name>PasswordDialog</name>
    <message>
        <source>Please enter the operation confirm code</source>
        <translation>请输入操作确认码</translation>
    </message>
    <message>
        <source>Please enter the password</source>
        <translation>请输入密码</translation>
    </message>
    <message>
        <source>The operation confirm code is </source>
        <translation>操作确认码为 </translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Code Verification</source>
        <translation>验证码校验</translation>
    </message>
    <message>
        <source>Incorrect code, please try again!</source>
        <translation>验证码错误，请重试！</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Disable</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>投入</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>上传</translation>
    </message>
</context>
<context>
    <name>ReportGroupModel</name>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Absolute Time</source>
        <translation>绝对时间</translation>
    </message>
    <message>
        <source>Relative Time</source>
        <translation>相对时间</translation>
    </message>
    <message>
        <source>Action Value</source>
        <translation>动作值</translation>
    </message>
    <message>
        <source>Phase</source>
        <translation>相别</translation>
    </message>
</context>
<context>
    <name>SettingsGroupModel</name>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>值</translation>
    </message>
    <message>
        <source>New Value</source>
        <translation>新值</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>单位</translation>
    </message>
    <message>
        <source>Precision</source>
        <translation>精度</translation>
    </message>
    <message>
        <source>Value Range</source>
        <translation>范围</translation>
    </message>
</context>
<context>
    <name>StatusGroupModel</name>
    <message>
        <source>Operate</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>操作</translation>
    </message>
</context>
</TS>
