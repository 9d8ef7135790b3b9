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
</TS>
