<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Tarvinel Electric Co., Ltd.</source>
        <translation>塔维内尔电气有限公司</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>ZEVO Online Debugging Software</source>
        <translation>ZEVO 在线调试软件</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>Release Date</source>
        <translation>发布日期</translation>
    </message>
</context>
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
    <name>AnalogViewWidget</name>
    <message>
        <source>PROT VAL</source>
        <translation>保护值</translation>
    </message>
    <message>
        <source>MEA VAL</source>
        <translation>测量值</translation>
    </message>
    <message>
        <source>PULS VAL</source>
        <translation>脉冲值</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Save Excel File</source>
        <translation>保存 Excel 文件</translation>
    </message>
    <message>
        <source>Excel Files (*.xlsx)</source>
        <translation>Excel 文件 (*.xlsx)</translation>
    </message>
    <message>
        <source>The file was saved successfully. Do you want to open the folder containing the file?</source>
        <translation>文件保存成功。是否打开文件所在的文件夹？</translation>
    </message>
    <message>
        <source>Failed to save the file. Please check if the file is currently open or in use.</source>
        <translation>文件保存失败。请检查该文件是否已被打开或正在使用。</translation>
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
    <name>BIControlWordDialog</name>
    <message>
        <source>BI Control Word</source>
        <translation>开入控制字</translation>
    </message>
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
    <name>BIViewWidget</name>
    <message>
        <source>BI DISPLAY</source>
        <translation>开入显示</translation>
    </message>
    <message>
        <source>BI NAME</source>
        <translation>开入名称</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>上传</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>Not connected to the device yet. Please connect first.</source>
        <translation>尚未连接到装置，请先连接。</translation>
    </message>
    <message>
        <source>Save Excel File</source>
        <translation>保存Excel文件</translation>
    </message>
    <message>
        <source>Excel Files (*.xlsx)</source>
        <translation>Excel文件 (*.xlsx)</translation>
    </message>
    <message>
        <source>Failed to save the file. Please check if the file is currently open or in use.</source>
        <translation>文件保存失败，请检查文件是否已被打开或正在使用。</translation>
    </message>
    <message>
        <source>The file was saved successfully. Do you want to open the folder containing the file?</source>
        <translation>文件保存成功。是否打开文件所在的文件夹？</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Unable to modify BI name when the device language is set to Chinese.</source>
        <translation>装置语言为中文时无法修改开入名称。</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>正在上传...</translation>
    </message>
    <message>
        <source>Failed to change BI name.
The new name exceeds 10 characters.
Please try again.</source>
        <translation>开入名称修改失败。
新名称超过10个字符。
请重试。</translation>
    </message>
    <message>
        <source>Failed to change BI name.
The new name contains unsupported characters.
Please try again.</source>
        <translation>开入名称修改失败。
新名称包含不支持的字符。
请重试。</translation>
    </message>
    <message>
        <source>Downloading...</source>
        <translation>正在下载...</translation>
    </message>
    <message>
        <source>Upload successful</source>
        <translation>上传成功</translation>
    </message>
    <message>
        <source>Download successful</source>
        <translation>下载成功</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>下载失败</translation>
    </message>
</context>
<context>
    <name>BOControlWidget</name>
    <message>
        <source>BO TEST</source>
        <translation>开出传动</translation>
    </message>
    <message>
        <source>BO</source>
        <translation>开出</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>Not connected to the device yet. Please connect first.</source>
        <translation>尚未连接设备，请先连接。</translation>
    </message>
    <message>
        <source>Running...</source>
        <translation>正在执行...</translation>
    </message>
    <message>
        <source>Operation Successful</source>
        <translation>操作成功</translation>
    </message>
    <message>
        <source>Operation Failed</source>
        <translation>操作失败</translation>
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
    <name>CommonControlWordDialog</name>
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
    <name>ComtradeModel</name>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>类别</translation>
    </message>
    <message>
        <source>T1</source>
        <translation>T1</translation>
    </message>
    <message>
        <source>T2</source>
        <translation>T2</translation>
    </message>
</context>
<context>
    <name>ComtradePlotWidget</name>
    <message>
        <source> ms</source>
        <translation> 毫秒</translation>
    </message>
    <message>
        <source>Export Waveform</source>
        <translation>导出波形</translation>
    </message>
    <message>
        <source>PNG Image (*.png);;JPEG Image (*.jpg)</source>
        <translation>PNG 图像 (*.png);;JPEG 图像 (*.jpg)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>The file was saved successfully. Do you want to open the folder containing the file?</source>
        <translation>文件保存成功。是否打开文件所在的文件夹？</translation>
    </message>
    <message>
        <source>Export Image</source>
        <translation>导出图像</translation>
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
        <source>Move to Start</source>
        <translation>移到开头</translation>
    </message>
    <message>
        <source>Step Backward</source>
        <translation>后退一步</translation>
    </message>
    <message>
        <source>Reset View</source>
        <translation>重置视图</translation>
    </message>
    <message>
        <source>Step Forward</source>
        <translation>前进一步</translation>
    </message>
    <message>
        <source>Move to End</source>
        <translation>移到末尾</translation>
    </message>
    <message>
        <source>Sort Channels</source>
        <translation>通道排序</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
</context>
<context>
    <name>ComtradeReader</name>
    <message>
        <source>Data file type %1 is not supported.</source>
        <translation>不支持数据文件类型 %1。</translation>
    </message>
    <message>
        <source>The data file holds no sample.</source>
        <translation>数据文件中没有采样点。</translation>
    </message>
    <message>
        <source>The configuration file cannot be opened.</source>
        <translation>无法打开配置文件。</translation>
    </message>
    <message>
        <source>The configuration file is not valid.</source>
        <translation>配置文件无效。</translation>
    </message>
    <message>
        <source>The configuration file ends before all of its channel lines.</source>
        <translation>配置文件在通道行结束前就已结束。</translation>
    </message>
    <message>
        <source>The data file cannot be opened.</source>
        <translation>无法打开数据文件。</translation>
    </message>
</context>
<context>
    <name>ComtradeSettingsDialog</name>
    <message>
        <source>Drag to reorder values.</source>
        <translation>拖动以调整数值的显示顺序。</translation>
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
        <source>Comtrade Settings</source>
        <translation>Comtrade 设置</translation>
    </message>
</context>
<context>
    <name>ComtradeSortChannelDialog</name>
    <message>
        <source>Drag to reorder channels.</source>
        <translation>拖动以调整通道顺序。</translation>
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
        <source>Reorder the channels</source>
        <translation>调整通道顺序</translation>
    </message>
</context>
<context>
    <name>ConnectionDialog</name>
    <message>
        <source>New Connection</source>
        <translation>新建连接</translation>
    </message>
</context>
<context>
    <name>ConnectionWidget</name>
    <message>
        <source>New Connection</source>
        <translation>新建连接</translation>
    </message>
    <message>
        <source>Ethernet</source>
        <translation>以太网</translation>
    </message>
    <message>
        <source>Serial Port</source>
        <translation>串口</translation>
    </message>
    <message>
        <source>Enter IP address</source>
        <translation>输入IP地址</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>查找</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>Connection Method</source>
        <translation>连接方式</translation>
    </message>
    <message>
        <source>Baud Rate:</source>
        <translation>波特率：</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>高级设置</translation>
    </message>
    <message>
        <source>CPU Number:</source>
        <translation>CPU号：</translation>
    </message>
    <message>
        <source>Show/Hide Advanced Settings</source>
        <translation>显示/隐藏高级设置</translation>
    </message>
    <message>
        <source>Connection Failed</source>
        <translation>连接失败</translation>
    </message>
    <message>
        <source>Please enter an IP address or use the Find button.</source>
        <translation>请输入IP地址或使用查找按钮。</translation>
    </message>
    <message>
        <source>Please select a serial port.</source>
        <translation>请选择串口。</translation>
    </message>
    <message>
        <source>Connecting (%1s)</source>
        <translation>正在连接 (%1s)</translation>
    </message>
    <message>
        <source>No response received, please check the connection.</source>
        <translation>未收到响应，请检查连接。</translation>
    </message>
    <message>
        <source>No response received. Please verify the connection and ensure the baud rate is correct.</source>
        <translation>未收到响应。请检查连接并确认波特率正确。</translation>
    </message>
    <message>
        <source>Connection Timeout</source>
        <translation>连接超时</translation>
    </message>
</context>
<context>
    <name>DFRListModel</name>
    <message>
        <source>Upload</source>
        <translation>上传</translation>
    </message>
    <message>
        <source>Fault Number</source>
        <translation>故障序号</translation>
    </message>
    <message>
        <source>Fault Time</source>
        <translation>故障时间</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
</context>
<context>
    <name>DFRViewWidget</name>
    <message>
        <source>New Tab</source>
        <translation>新建标签页</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>Not connected to the device yet. Please connect first.</source>
        <translation>尚未连接设备，请先连接。</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>上传</translation>
    </message>
    <message>
        <source>Please open the recording or upload the recording.</source>
        <translation>请打开录波文件或从装置上传录波。</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>标签页</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>正在上传...</translation>
    </message>
    <message>
        <source>DFR</source>
        <translation>故障录波</translation>
    </message>
    <message>
        <source>Fault Number</source>
        <translation>故障序号</translation>
    </message>
    <message>
        <source>Fault Time</source>
        <translation>故障时间</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>The recorded waveform data is invalid.</source>
        <translation>录波数据无效。</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Unable to save wave files.</source>
        <translation>无法保存录波文件。</translation>
    </message>
    <message>
        <source>Failed to load COMTRADE data.</source>
        <translation>加载 COMTRADE 数据失败。</translation>
    </message>
    <message>
        <source>cfg file (*.cfg)</source>
        <translation>cfg 文件 (*.cfg)</translation>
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
    <name>DeviceUpgradeWidget</name>
    <message>
        <source>The file does not exist.</source>
        <translation>文件不存在。</translation>
    </message>
    <message>
        <source>The file cannot be read.</source>
        <translation>无法读取文件。</translation>
    </message>
    <message>
        <source>The file holds no S-record line.</source>
        <translation>文件中没有 S 记录行。</translation>
    </message>
    <message>
        <source>does not start with S</source>
        <translation>不是以 S 开头</translation>
    </message>
    <message>
        <source>no type digit after S</source>
        <translation>S 后没有类型数字</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not two hex digits</source>
        <translation>“%1”不是两位十六进制数字</translation>
    </message>
    <message>
        <source>odd number of hex digits</source>
        <translation>十六进制数字个数为奇数</translation>
    </message>
    <message>
        <source>no byte count</source>
        <translation>没有字节数</translation>
    </message>
    <message>
        <source>byte count %1 does not match the %2 bytes after it</source>
        <translation>字节数 %1 与其后的 %2 个字节不符</translation>
    </message>
    <message>
        <source>no checksum</source>
        <translation>没有校验和</translation>
    </message>
    <message>
        <source>checksum %1 instead of %2</source>
        <translation>校验和为 %1，应为 %2</translation>
    </message>
    <message>
        <source>longer than an S-record can be</source>
        <translation>超过 S 记录的最大长度</translation>
    </message>
    <message>
        <source>Line %1 is invalid (%2): %3</source>
        <translation>第 %1 行无效（%2）：%3</translation>
    </message>
    <message>
        <source>Invalid hex:</source>
        <translation>无效的十六进制：</translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation>字节</translation>
    </message>
    <message>
        <source>Sending end-of-transmission flag:</source>
        <translation>发送传输结束标志：</translation>
    </message>
    <message>
        <source>Device is online!</source>
        <translation>装置已在线！</translation>
    </message>
    <message>
        <source>Invalid response!</source>
        <translation>无效的应答！</translation>
    </message>
    <message>
        <source>Download completed!</source>
        <translation>下载完成！</translation>
    </message>
    <message>
        <source>Start programming!</source>
        <translation>开始烧写！</translation>
    </message>
    <message>
        <source>Received correctly!</source>
        <translation>接收正确！</translation>
    </message>
    <message>
        <source>GB</source>
        <translation>GB</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>KB</source>
        <translation>KB</translation>
    </message>
    <message>
        <source>bytes</source>
        <translation>字节</translation>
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
        <source>Device Upgrade</source>
        <translation>装置升级</translation>
    </message>
    <message>
        <source>Select File</source>
        <translation>选择文件</translation>
    </message>
    <message>
        <source>File Name:</source>
        <translation>文件名：</translation>
    </message>
    <message>
        <source>File Size:</source>
        <translation>文件大小：</translation>
    </message>
    <message>
        <source>Download Progress:</source>
        <translation>下载进度：</translation>
    </message>
    <message>
        <source>File Information</source>
        <translation>文件信息</translation>
    </message>
    <message>
        <source>Connection Test</source>
        <translation>连接测试</translation>
    </message>
    <message>
        <source>Download Program</source>
        <translation>下载程序</translation>
    </message>
    <message>
        <source>Burn Program</source>
        <translation>烧写程序</translation>
    </message>
    <message>
        <source>Invalid file</source>
        <translation>无效文件</translation>
    </message>
    <message>
        <source>The selected SREC file is invalid.</source>
        <translation>所选的 SREC 文件无效。</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>Port listening error. Please check if port 1064 is already in use.</source>
        <translation>端口监听错误。请检查端口 1064 是否已被占用。</translation>
    </message>
    <message>
        <source>Connection established successfully.</source>
        <translation>连接建立成功。</translation>
    </message>
    <message>
        <source>Failed to open the serial port. Please check if it is already in use.</source>
        <translation>打开串口失败。请检查串口是否已被占用。</translation>
    </message>
    <message>
        <source>The device is not connected. Please connect the device first.</source>
        <translation>装置未连接。请先连接装置。</translation>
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
    <name>FontSizeDialog</name>
    <message>
        <source>Font Size Settings</source>
        <translation>字体大小设置</translation>
    </message>
    <message>
        <source>Select font size:</source>
        <translation>选择字体大小：</translation>
    </message>
    <message>
        <source>AaBbCc123456</source>
        <translation>AaBbCc123456 字体预览</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Preview:</source>
        <translation>预览：</translation>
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
    <name>MainWindow</name>
    <message>
        <source>SAMP INFO</source>
        <translation>采样信息</translation>
    </message>
    <message>
        <source>LINKS</source>
        <translation>压板</translation>
    </message>
    <message>
        <source>PROT SET</source>
        <translation>保护定值</translation>
    </message>
    <message>
        <source>BO TEST</source>
        <translation>开出传动</translation>
    </message>
    <message>
        <source>BI DISPLAY</source>
        <translation>开入显示</translation>
    </message>
    <message>
        <source>RECORDS</source>
        <translation>报告记录</translation>
    </message>
    <message>
        <source>DFR</source>
        <translation>故障录波</translation>
    </message>
    <message>
        <source>ZEVO Online Debugging Software</source>
        <translation>ZEVO 在线调试软件</translation>
    </message>
    <message>
        <source>UDP Messages</source>
        <translation>UDP 报文</translation>
    </message>
    <message>
        <source>TCP Messages</source>
        <translation>TCP 报文</translation>
    </message>
    <message>
        <source>USB Messages</source>
        <translation>USB 报文</translation>
    </message>
    <message>
        <source>New Connection</source>
        <translation>新建连接</translation>
    </message>
    <message>
        <source>Close Connection</source>
        <translation>断开连接</translation>
    </message>
    <message>
        <source>Device Upgrade</source>
        <translation>装置升级</translation>
    </message>
    <message>
        <source>Time Synchronization</source>
        <translation>对时</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>复位</translation>
    </message>
    <message>
        <source>Restore Factory Settings</source>
        <translation>恢复出厂设置</translation>
    </message>
    <message>
        <source>UDP</source>
        <translation>UDP</translation>
    </message>
    <message>
        <source>TCP</source>
        <translation>TCP</translation>
    </message>
    <message>
        <source>USB</source>
        <translation>USB</translation>
    </message>
    <message>
        <source>ASDU Parser</source>
        <translation>ASDU 解析器</translation>
    </message>
    <message>
        <source>View Log</source>
        <translation>查看日志</translation>
    </message>
    <message>
        <source>Device(&amp;D)</source>
        <translation>装置(&amp;D)</translation>
    </message>
    <message>
        <source>Tool(&amp;T)</source>
        <translation>工具(&amp;T)</translation>
    </message>
    <message>
        <source>Communication(&amp;C)</source>
        <translation>通信(&amp;C)</translation>
    </message>
    <message>
        <source>Language(&amp;L)</source>
        <translation>语言(&amp;L)</translation>
    </message>
    <message>
        <source>Font(&amp;F)</source>
        <translation>字体(&amp;F)</translation>
    </message>
    <message>
        <source>Help(&amp;H)</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>使用手册</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>就绪</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>Log Viewer</source>
        <translation>日志查看器</translation>
    </message>
    <message>
        <source>Close Dock</source>
        <translation>关闭工具栏</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>工具</translation>
    </message>
    <message>
        <source>Restarting...</source>
        <translation>正在重启...</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>正在重新连接...</translation>
    </message>
    <message>
        <source>Port listening error. Please check if port 1048 is already in use.</source>
        <translation>端口监听错误。请检查端口 1048 是否已被占用。</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>断开</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>已连接</translation>
    </message>
    <message>
        <source>Device Model</source>
        <translation>装置型号</translation>
    </message>
    <message>
        <source>Program Version</source>
        <translation>程序版本</translation>
    </message>
    <message>
        <source>Loading configurations...</source>
        <translation>正在加载配置...</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Failed to open the Excel file. Please check if it is being used by another program.
File: %1</source>
        <translation>无法打开 Excel 文件。请检查该文件是否正被其他程序使用。
文件：%1</translation>
    </message>
    <message>
        <source>Failed to open the serial port. Please check if it is already in use.</source>
        <translation>无法打开串口。请检查该串口是否已被占用。</translation>
    </message>
    <message>
        <source>The device is not connected. An automatic reconnection will be attempted. Do you want to continue?</source>
        <translation>装置未连接。将尝试自动重新连接，是否继续？</translation>
    </message>
    <message>
        <source>Time synchronization successful</source>
        <translation>对时成功</translation>
    </message>
    <message>
        <source>Executing...</source>
        <translation>正在执行...</translation>
    </message>
    <message>
        <source>Reset operation successful</source>
        <translation>复位操作成功</translation>
    </message>
    <message>
        <source>Operation Failed</source>
        <translation>操作失败</translation>
    </message>
    <message>
        <source>Factory Reset operation successful</source>
        <translation>恢复出厂设置成功</translation>
    </message>
    <message>
        <source>Factory Reset</source>
        <translation>恢复出厂设置</translation>
    </message>
    <message>
        <source>Microsoft YaHei UI</source>
        <translation>微软雅黑 UI</translation>
    </message>
    <message>
        <source>SimSun</source>
        <translation>宋体</translation>
    </message>
    <message>
        <source>Arial</source>
        <translation>Arial</translation>
    </message>
    <message>
        <source>Tahoma</source>
        <translation>Tahoma</translation>
    </message>
    <message>
        <source>Courier New</source>
        <translation>Courier New</translation>
    </message>
    <message>
        <source>Restart Required</source>
        <translation>需要重启</translation>
    </message>
    <message>
        <source>Font Family</source>
        <translation>字体</translation>
    </message>
    <message>
        <source>Font Size</source>
        <translation>字号</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>文件未找到</translation>
    </message>
    <message>
        <source>Manual file not found at: %1</source>
        <translation>未找到使用手册：%1</translation>
    </message>
    <message>
        <source>The language settings will take effect after restart. Restart now?</source>
        <translation>语言设置将在重启后生效。是否立即重启？</translation>
    </message>
    <message>
        <source>The font settings will take effect after restart. Restart now?</source>
        <translation>字体设置将在重启后生效。是否立即重启？</translation>
    </message>
    <message>
        <source>The font size will take effect after restart. Restart now?</source>
        <translation>字号设置将在重启后生效。是否立即重启？</translation>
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
    <message>
        <source>RMS</source>
        <translation>有效值</translation>
    </message>
    <message>
        <source>Phase</source>
        <translation>相位</translation>
    </message>
    <message>
        <source>Instant Value</source>
        <translation>瞬时值</translation>
    </message>
    <message>
        <source>1st Harmonic</source>
        <translation>基波</translation>
    </message>
    <message>
        <source>2nd Harmonic</source>
        <translation>2次谐波</translation>
    </message>
    <message>
        <source>3rd Harmonic</source>
        <translation>3次谐波</translation>
    </message>
    <message>
        <source>4th Harmonic</source>
        <translation>4次谐波</translation>
    </message>
    <message>
        <source>5th Harmonic</source>
        <translation>5次谐波</translation>
    </message>
    <message>
        <source>6th Harmonic</source>
        <translation>6次谐波</translation>
    </message>
    <message>
        <source>7th Harmonic</source>
        <translation>7次谐波</translation>
    </message>
    <message>
        <source>8th Harmonic</source>
        <translation>8次谐波</translation>
    </message>
    <message>
        <source>9th Harmonic</source>
        <translation>9次谐波</translation>
    </message>
    <message>
        <source>Raw Value</source>
        <translation>原始值</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>Enter Setting Group</source>
        <translation>输入定值区号</translation>
    </message>
    <message>
        <source>Group:</source>
        <translation>定值区：</translation>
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
        <source>Unsupported Format</source>
        <translation>不支持的格式</translation>
    </message>
    <message>
        <source>Only PNG and JPG supported.</source>
        <translation>仅支持 PNG 和 JPG 格式。</translation>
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
    <name>ReportViewWidget</name>
    <message>
        <source>Occurred</source>
        <translation>发生</translation>
    </message>
    <message>
        <source>Disappeared</source>
        <translation>消失</translation>
    </message>
    <message>
        <source>TRIP RPT</source>
        <translation>跳闸报告</translation>
    </message>
    <message>
        <source>SUPERV RPT</source>
        <translation>自检报告</translation>
    </message>
    <message>
        <source>SOE RPT</source>
        <translation>SOE报告</translation>
    </message>
    <message>
        <source>OPR RCD</source>
        <translation>操作记录</translation>
    </message>
    <message>
        <source>Previous Page</source>
        <translation>上一页</translation>
    </message>
    <message>
        <source>Next Page</source>
        <translation>下一页</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>上传</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>CLR RPT</source>
        <translation>清除报告</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>Not connected to the device yet. Please connect first.</source>
        <translation>尚未连接到装置，请先连接。</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>正在上传...</translation>
    </message>
    <message>
        <source>RECORDS</source>
        <translation>记录</translation>
    </message>
    <message>
        <source>There is no data on the current page</source>
        <translation>当前页没有数据</translation>
    </message>
    <message>
        <source>Do you want to clear all category event reports? (including trip report, supervising report, SOE report, operation record)</source>
        <translation>是否清除所有类别的事件报告？（包括跳闸报告、自检报告、SOE报告、操作记录）</translation>
    </message>
    <message>
        <source>Clearing...</source>
        <translation>正在清除...</translation>
    </message>
    <message>
        <source>Clear Successful.</source>
        <translation>清除成功。</translation>
    </message>
    <message>
        <source>Clear Failed.</source>
        <translation>清除失败。</translation>
    </message>
    <message>
        <source>Save Excel File</source>
        <translation>保存Excel文件</translation>
    </message>
    <message>
        <source>Excel Files (*.xlsx)</source>
        <translation>Excel文件 (*.xlsx)</translation>
    </message>
    <message>
        <source>Failed to save the file. Please check if the file is currently open or in use.</source>
        <translation>文件保存失败，请检查文件是否已被打开或正在使用。</translation>
    </message>
    <message>
        <source>The file was saved successfully. Do you want to open the folder containing the file?</source>
        <translation>文件保存成功。是否打开文件所在的文件夹？</translation>
    </message>
</context>
<context>
    <name>SettingViewWidget</name>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>The number of control words does not match.</source>
        <translation>控制字数量不匹配。</translation>
    </message>
    <message>
        <source>Control Word</source>
        <translation>控制字</translation>
    </message>
    <message>
        <source>LED Control Word</source>
        <translation>LED 控制字</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>黄</translation>
    </message>
    <message>
        <source>BO Control Word</source>
        <translation>开出控制字</translation>
    </message>
    <message>
        <source>FUNC Control Word</source>
        <translation>功能控制字</translation>
    </message>
    <message>
        <source>COMM Control Word</source>
        <translation>通信控制字</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Active Group:</source>
        <translation>当前定值区：</translation>
    </message>
    <message>
        <source>Upload Active Group</source>
        <translation>上传当前定值区</translation>
    </message>
    <message>
        <source>Switch Active Group</source>
        <translation>切换当前定值区</translation>
    </message>
    <message>
        <source>Group:</source>
        <translation>定值区：</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>上传</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>BI Control Word</source>
        <translation>开入控制字</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>Not connected to the device yet. Please connect first.</source>
        <translation>尚未连接设备，请先连接。</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>正在上传...</translation>
    </message>
    <message>
        <source>Upload successful</source>
        <translation>上传成功</translation>
    </message>
    <message>
        <source>There are invalid new settings in the table. Please re-enter.</source>
        <translation>表中有无效的新定值，请重新输入。</translation>
    </message>
    <message>
        <source>There are no settings to download. Please upload them first.</source>
        <translation>表中没有可下载的定值，请先上传。</translation>
    </message>
    <message>
        <source>Downloading...</source>
        <translation>正在下载...</translation>
    </message>
    <message>
        <source>Download successful</source>
        <translation>下载成功</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>下载失败</translation>
    </message>
    <message>
        <source>Restarting...</source>
        <translation>正在重启...</translation>
    </message>
    <message>
        <source>Upload Failed</source>
        <translation>上传失败</translation>
    </message>
    <message>
        <source>Upload Successful</source>
        <translation>上传成功</translation>
    </message>
    <message>
        <source>Failed to switch the active group, which has not been set before.</source>
        <translation>切换当前定值区失败，该定值区尚未设置。</translation>
    </message>
    <message>
        <source>Switch active group successful</source>
        <translation>切换当前定值区成功</translation>
    </message>
    <message>
        <source>The new settings have been modified. Please download them before saving.</source>
        <translation>新定值已修改，请先下载再保存。</translation>
    </message>
    <message>
        <source>Save Excel File</source>
        <translation>保存 Excel 文件</translation>
    </message>
    <message>
        <source>Excel Files (*.xlsx)</source>
        <translation>Excel 文件 (*.xlsx)</translation>
    </message>
    <message>
        <source>Failed to save the file. Please check if the file is currently open or in use.</source>
        <translation>文件保存失败。请检查该文件是否已被打开或正在使用。</translation>
    </message>
    <message>
        <source>The file was saved successfully. Do you want to open the folder containing the file?</source>
        <translation>文件保存成功。是否打开文件所在的文件夹？</translation>
    </message>
    <message>
        <source>Open Excel File</source>
        <translation>打开 Excel 文件</translation>
    </message>
    <message>
        <source>Failed to open the file. Please check if the file is currently open or in use.</source>
        <translation>文件打开失败。请检查该文件是否已被打开或正在使用。</translation>
    </message>
    <message>
        <source>Setting names do not match.</source>
        <translation>定值名称不匹配。</translation>
    </message>
    <message>
        <source>Open success.</source>
        <translation>打开成功。</translation>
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
    <name>SettingsWidget</name>
    <message>
        <source>PROT SET</source>
        <translation>保护定值</translation>
    </message>
    <message>
        <source>DEV SET</source>
        <translation>装置参数</translation>
    </message>
    <message>
        <source>SYS SET</source>
        <translation>系统参数</translation>
    </message>
    <message>
        <source>LED SET</source>
        <translation>LED 设置</translation>
    </message>
    <message>
        <source>FACTORY</source>
        <translation>出厂设置</translation>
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
<context>
    <name>UdpDeviceFinderWidget</name>
    <message>
        <source>Device Model</source>
        <translation>装置型号</translation>
    </message>
    <message>
        <source>Program Version</source>
        <translation>程序版本</translation>
    </message>
    <message>
        <source>Sending UDP broadcast, waiting for devices to connect...</source>
        <translation>正在发送UDP广播，等待装置连接...</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>IP地址</translation>
    </message>
    <message>
        <source>Device Information</source>
        <translation>装置信息</translation>
    </message>
    <message>
        <source>Device Discovery Tool</source>
        <translation>装置查找工具</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>Port listening error. Please check if port 1048 is already in use.</source>
        <translation>端口监听错误。请检查端口 1048 是否已被占用。</translation>
    </message>
    <message>
        <source>Finding devices... %1 s remaining</source>
        <translation>正在查找装置... 剩余 %1 秒</translation>
    </message>
    <message>
        <source>Device search stopped.</source>
        <translation>装置查找已停止。</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Waiting for device information...</source>
        <translation>正在等待装置信息...</translation>
    </message>
    <message>
        <source>Closing the window will stop searching for devices. Do you want to continue?</source>
        <translation>关闭窗口将停止查找装置。是否继续？</translation>
    </message>
</context>
<context>
    <name>YaBanViewWidget</name>
    <message>
        <source>LINKS</source>
        <translation>压板</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>投入</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>上传</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>Not connected to the device yet. Please connect first.</source>
        <translation>尚未连接到装置，请先连接。</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>正在上传...</translation>
    </message>
    <message>
        <source>Executing...</source>
        <translation>正在执行...</translation>
    </message>
    <message>
        <source>LINK MODIFY OK</source>
        <translation>压板修改成功</translation>
    </message>
    <message>
        <source>Operation Failed</source>
        <translation>操作失败</translation>
    </message>
    <message>
        <source>Save Excel File</source>
        <translation>保存Excel文件</translation>
    </message>
    <message>
        <source>Excel Files (*.xlsx)</source>
        <translation>Excel文件 (*.xlsx)</translation>
    </message>
    <message>
        <source>Failed to save the file. Please check if the file is currently open or in use.</source>
        <translation>文件保存失败，请检查文件是否已被打开或正在使用。</translation>
    </message>
    <message>
        <source>The file was saved successfully. Do you want to open the folder containing the file?</source>
        <translation>文件保存成功。是否打开文件所在的文件夹？</translation>
    </message>
</context>
</TS>
