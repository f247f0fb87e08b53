<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>ListExporter</name>
    <message>
        <source>无法识别的文件类型，请使用 .csv 或 .json：%1</source>
        <translation>Unknown file type, please use .csv or .json: %1</translation>
    </message>
    <message>
        <source>无法写入文件：%1
%2</source>
        <translation>Cannot write the file: %1
%2</translation>
    </message>
</context>
<context>
    <name>tandrel</name>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>产品型号</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>IP地址</source>
        <translation>IP address</translation>
    </message>
    <message>
        <source>Mac地址</source>
        <translation>MAC address</translation>
    </message>
    <message>
        <source>Http端口</source>
        <translation>HTTP port</translation>
    </message>
    <message>
        <source>服务端口</source>
        <translation>Service port</translation>
    </message>
    <message>
        <source>版本号</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>版本日期</source>
        <translation>Version date</translation>
    </message>
    <message>
        <source>SN号</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <source>云ID</source>
        <translation>Cloud ID</translation>
    </message>
    <message>
        <source>操作预览</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>网卡</source>
        <translation>Adapter</translation>
    </message>
    <message>
        <source>失败，原因：文件路径超过259个字符</source>
        <translation>Failed: the file path is longer than 259 characters</translation>
    </message>
    <message>
        <source>失败，原因：配置文件超过20000字节</source>
        <translation>Failed: the configuration file is larger than 20000 bytes</translation>
    </message>
    <message>
        <source>设备升级</source>
        <translation>Upgrade</translation>
    </message>
    <message>
        <source>正在升级……</source>
        <translation>Upgrading…</translation>
    </message>
    <message>
        <source>升级成功</source>
        <translation>Upgraded</translation>
    </message>
    <message>
        <source>升级失败</source>
        <translation>Upgrade failed</translation>
    </message>
    <message>
        <source>导入配置文件</source>
        <translation>Import configuration image</translation>
    </message>
    <message>
        <source>正在导入……</source>
        <translation>Importing…</translation>
    </message>
    <message>
        <source>导入成功</source>
        <translation>Imported</translation>
    </message>
    <message>
        <source>导入失败</source>
        <translation>Import failed</translation>
    </message>
    <message>
        <source>校验参数</source>
        <translation>Verify configuration image</translation>
    </message>
    <message>
        <source>恢复出厂设置</source>
        <translation>Factory reset</translation>
    </message>
    <message>
        <source>您确定要把选中的设备恢复出厂设置吗？</source>
        <translation>Reset the selected devices to factory settings?</translation>
    </message>
    <message>
        <source>IP复位</source>
        <translation>IP reset</translation>
    </message>
    <message>
        <source>您确定要把选中的设备恢复成默认IP地址吗？</source>
        <translation>Reset the selected devices to their default IP address?</translation>
    </message>
    <message>
        <source>恢复出厂+IP复位</source>
        <translation>Factory reset + IP reset</translation>
    </message>
    <message>
        <source>您确定要把选中的设备恢复出厂设置并恢复成默认IP地址吗？<byte value="xd"/>
<byte value="xd"/>
！！！仅新设备有效，部分旧设备不支持该功能！！！</source>
        <translation>Reset the selected devices to factory settings and to their default IP address?<byte value="xd"/>
<byte value="xd"/>
Only newer devices support this; some older devices do not!</translation>
    </message>
    <message>
        <source>同步电脑时间到设备</source>
        <translation>Sync PC time</translation>
    </message>
    <message>
        <source>您确定要把选中的设备的时间同步成电脑的时间吗？</source>
        <translation>Set the time of the selected devices to this computer&apos;s time?</translation>
    </message>
    <message>
        <source>重启设备</source>
        <translation>Reboot devices</translation>
    </message>
    <message>
        <source>重启设备</source>
        <comment>one device</comment>
        <translation>Reboot device</translation>
    </message>
    <message>
        <source>您确定要把选中的设备重新启动吗？</source>
        <translation>Reboot the selected devices?</translation>
    </message>
    <message>
        <source>成功（但该IP已被占用）</source>
        <translation>Succeeded (but this IP is in use)</translation>
    </message>
    <message>
        <source>未设置</source>
        <translation>Not set</translation>
    </message>
    <message>
        <source>IP地址不正确</source>
        <translation>Invalid IP address</translation>
    </message>
    <message>
        <source>SN号不能为空，未发送任何设置</source>
        <translation>The serial number must not be empty; nothing was sent</translation>
    </message>
    <message>
        <source>默认参数导入</source>
        <translation>Import default parameters</translation>
    </message>
    <message>
        <source>失败(错误代码：-8)</source>
        <translation>Failed (error code: -8)</translation>
    </message>
    <message>
        <source>有设备设置失败!</source>
        <translation>Some devices failed!</translation>
    </message>
    <message>
        <source>校验默认参数</source>
        <translation>Verify default parameters</translation>
    </message>
    <message>
        <source>有设备不一致!</source>
        <translation>Some devices differ!</translation>
    </message>
    <message>
        <source>失败:程序错误!</source>
        <translation>Failed: program error</translation>
    </message>
    <message>
        <source>设置中……</source>
        <translation>Setting…</translation>
    </message>
    <message>
        <source>查询中……</source>
        <translation>Querying…</translation>
    </message>
    <message>
        <source>禁用</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>启用</source>
        <translation>On</translation>
    </message>
    <message>
        <source>主码流分辨率</source>
        <translation>Main stream resolution</translation>
    </message>
    <message>
        <source>主码流编码模式</source>
        <translation>Main stream encoding</translation>
    </message>
    <message>
        <source>子码流分辨率</source>
        <translation>Sub stream resolution</translation>
    </message>
    <message>
        <source>子码流编码模式</source>
        <translation>Sub stream encoding</translation>
    </message>
    <message>
        <source>镜像</source>
        <translation>Mirror</translation>
    </message>
    <message>
        <source>翻转</source>
        <translation>Flip</translation>
    </message>
    <message>
        <source>OSD文本显示使能</source>
        <translation>OSD text shown</translation>
    </message>
    <message>
        <source>OSD时间显示使能</source>
        <translation>OSD time shown</translation>
    </message>
    <message>
        <source>电视制式</source>
        <translation>TV standard</translation>
    </message>
    <message>
        <source>网络带宽</source>
        <translation>Network bandwidth</translation>
    </message>
    <message>
        <source>全部网卡</source>
        <translation>All adapters</translation>
    </message>
    <message>
        <source>成功</source>
        <translation>Succeeded</translation>
    </message>
    <message>
        <source>失败</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>失败，原因：无法连接设备</source>
        <translation>Failed: cannot connect to the device</translation>
    </message>
    <message>
        <source>失败，原因：无法打开文件</source>
        <translation>Failed: cannot open the file</translation>
    </message>
    <message>
        <source>失败:原因未知!</source>
        <translation>Failed: unknown error</translation>
    </message>
    <message>
        <source>一致</source>
        <translation>Matches</translation>
    </message>
    <message>
        <source>不匹配</source>
        <translation>Differs</translation>
    </message>
    <message>
        <source>关于 Tandrel</source>
        <translation>About Tandrel</translation>
    </message>
    <message>
        <source>版本号：</source>
        <translation>Version:</translation>
    </message>
    <message>
        <source>程序编译时间：</source>
        <translation>Built:</translation>
    </message>
    <message>
        <source>版本类型：</source>
        <translation>Edition:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>已选择：</source>
        <translation>Selected: </translation>
    </message>
    <message>
        <source>状态：</source>
        <translation>Status:</translation>
    </message>
    <message>
        <source>导出…</source>
        <translation>Export…</translation>
    </message>
    <message>
        <source>起始IP：</source>
        <translation>Start IP:</translation>
    </message>
    <message>
        <source>子网掩码：</source>
        <translation>Subnet mask:</translation>
    </message>
    <message>
        <source>网关：</source>
        <translation>Gateway:</translation>
    </message>
    <message>
        <source>使用DHCP</source>
        <translation>Use DHCP</translation>
    </message>
    <message>
        <source>设置相同IP</source>
        <translation>Same IP for all</translation>
    </message>
    <message>
        <source>跳过被占用IP</source>
        <translation>Skip IPs in use</translation>
    </message>
    <message>
        <source>预览设置</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>应用设置</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>起始SN号</source>
        <translation>Start serial number</translation>
    </message>
    <message>
        <source>选择升级文件：</source>
        <translation>Upgrade file:</translation>
    </message>
    <message>
        <source>浏览</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>升级</source>
        <translation>Upgrade</translation>
    </message>
    <message>
        <source>导入参数</source>
        <translation>Import configuration image</translation>
    </message>
    <message>
        <source>选择配置文件：</source>
        <comment>configuration image</comment>
        <translation>Configuration image:</translation>
    </message>
    <message>
        <source>选择配置文件：</source>
        <comment>default parameter file</comment>
        <translation>Default parameter file:</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>校验</source>
        <translation>Verify</translation>
    </message>
    <message>
        <source>常用工具</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>同时处理：</source>
        <translation>Devices at once:</translation>
    </message>
    <message>
        <source>参数设置</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>参数名称：</source>
        <translation>Parameter:</translation>
    </message>
    <message>
        <source>设置值：</source>
        <translation>Value:</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>查询</source>
        <translation>Query</translation>
    </message>
    <message>
        <source>检验</source>
        <translation>Verify</translation>
    </message>
    <message>
        <source>IP冲突</source>
        <translation>IP conflict</translation>
    </message>
    <message>
        <source>原IP地址：</source>
        <translation>Old IP address:</translation>
    </message>
    <message>
        <source>新IP地址：</source>
        <translation>New IP address:</translation>
    </message>
    <message>
        <source>记住我的选择</source>
        <translation>Remember my choice</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
    <message>
        <source>设置IP</source>
        <translation>Set IP</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>设置SN</source>
        <translation>Set serial number</translation>
    </message>
    <message>
        <source>原SN号：</source>
        <translation>Old serial number:</translation>
    </message>
    <message>
        <source>新SN号：</source>
        <translation>New serial number:</translation>
    </message>
    <message>
        <source>修改IP地址</source>
        <translation>Change IP address</translation>
    </message>
    <message>
        <source>修改MAC地址</source>
        <translation>Change MAC address</translation>
    </message>
    <message>
        <source>重置IP地址</source>
        <translation>Reset IP address</translation>
    </message>
    <message>
        <source>恢复出厂+重置IP</source>
        <translation>Factory reset + IP reset</translation>
    </message>
    <message>
        <source>修改SN号</source>
        <translation>Change serial number</translation>
    </message>
    <message>
        <source>升级设备</source>
        <translation>Upgrade device</translation>
    </message>
    <message>
        <source>是(&amp;Y)</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>否(&amp;N)</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>搜索工具 </source>
        <translation>Search tool </translation>
    </message>
    <message>
        <source>状态：获取中</source>
        <translation>Status: searching</translation>
    </message>
    <message>
        <source>状态：获取完成</source>
        <translation>Status: search done</translation>
    </message>
    <message>
        <source>状态：获取完成，共 %1 台设备</source>
        <translation>Status: search done, %1 devices found</translation>
    </message>
    <message>
        <source>，显示 %1 台</source>
        <translation>, %1 shown</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>（未能使用网卡：%1）</source>
        <translation> (adapters not usable: %1)</translation>
    </message>
    <message>
        <source>筛选</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>设备列表…</source>
        <translation>Device list…</translation>
    </message>
    <message>
        <source>已选择列表…</source>
        <translation>Selected list…</translation>
    </message>
    <message>
        <source>导出设备列表</source>
        <translation>Export device list</translation>
    </message>
    <message>
        <source>导出已选择列表</source>
        <translation>Export selected list</translation>
    </message>
    <message>
        <source>网络配置</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>关于 Tandrel(&amp;A)...</source>
        <translation>&amp;About Tandrel...</translation>
    </message>
    <message>
        <source>快捷菜单</source>
        <translation>Shortcut menu</translation>
    </message>
    <message>
        <source>正在检测IP地址…</source>
        <translation>Checking IP addresses…</translation>
    </message>
    <message>
        <source>正在设置IP地址…</source>
        <translation>Setting IP addresses…</translation>
    </message>
    <message>
        <source>正在设置SN号…</source>
        <translation>Setting serial numbers…</translation>
    </message>
    <message>
        <source>设置IP地址</source>
        <translation>Set IP address</translation>
    </message>
    <message>
        <source>设置SN号</source>
        <translation>Set serial number</translation>
    </message>
    <message>
        <source>新设置的IP地址被占用，是否仍要继续设置？</source>
        <translation>The new IP address is in use. Set it anyway?</translation>
    </message>
    <message>
        <source>选择升级文件</source>
        <translation>Choose upgrade file</translation>
    </message>
    <message>
        <source>选择配置文件</source>
        <comment>configuration image</comment>
        <translation>Choose configuration image</translation>
    </message>
    <message>
        <source>选择配置文件</source>
        <comment>default parameter file</comment>
        <translation>Choose default parameter file</translation>
    </message>
    <message>
        <source>默认参数导入……</source>
        <translation>Importing default parameters…</translation>
    </message>
    <message>
        <source>校验默认参数……</source>
        <translation>Verifying default parameters…</translation>
    </message>
    <message>
        <source>客户版</source>
        <translation>Customer edition</translation>
    </message>
    <message>
        <source>子网掩码%1不是连续的1后接连续的0，未发送任何设置</source>
        <translation>The subnet mask %1 is not a run of 1 bits followed by 0 bits; nothing was sent</translation>
    </message>
    <message>
        <source>网关%1不在新IP地址%2的子网（子网掩码%3）内，未发送任何设置</source>
        <translation>The gateway %1 is outside the subnet of the new IP address %2 (subnet mask %3); nothing was sent</translation>
    </message>
    <message>
        <source>SN号“%1”超过%2个字节，未发送任何设置</source>
        <translation>The serial number &quot;%1&quot; is longer than %2 bytes; nothing was sent</translation>
    </message>
    <message>
        <source>失败，原因：文件过大（最多%1字节）</source>
        <translation>Failed: the file is too large (at most %1 bytes)</translation>
    </message>
    <message>
        <source>设置 &quot;%1&quot;</source>
        <translation>Set &quot;%1&quot;</translation>
    </message>
    <message>
        <source>查询 &quot;%1&quot;</source>
        <translation>Query &quot;%1&quot;</translation>
    </message>
    <message>
        <source>原IP地址：%1  新IP地址：%2
新设置的IP地址被占用，是否仍要继续设置？</source>
        <translation>Old IP address: %1  New IP address: %2
The new IP address is in use. Set it anyway?</translation>
    </message>
    <message>
        <source>未知参数：%1，可用的参数：%2</source>
        <translation>Unknown parameter: %1; the parameters are: %2</translation>
    </message>
    <message>
        <source>参数“%1”没有设置值：%2，可用的值：%3</source>
        <translation>The parameter &quot;%1&quot; has no value %2; the values are: %3</translation>
    </message>
    <message>
        <source>无法打开文件：%1</source>
        <translation>Cannot open the file: %1</translation>
    </message>
    <message>
        <source>正在停止……</source>
        <translation>Stopping…</translation>
    </message>
    <message>
        <source>设备操作正在进行，确定退出吗？</source>
        <translation>Devices are still being configured. Quit anyway?</translation>
    </message>
    <message>
        <source>升级正在进行，确定退出吗？</source>
        <translation>An upgrade is in progress. Quit anyway?</translation>
    </message>
    <message>
        <source>Data Files (*.ram *.img *.cfg);;所有文件 (*)</source>
        <translation>Data files (*.ram *.img *.cfg);;All files (*)</translation>
    </message>
    <message>
        <source>Data Files (*.cfg);;所有文件 (*)</source>
        <translation>Data files (*.cfg);;All files (*)</translation>
    </message>
    <message>
        <source>Data Files (*.json);;所有文件 (*)</source>
        <translation>Data files (*.json);;All files (*)</translation>
    </message>
    <message>
        <source>正在计算MD5……</source>
        <translation>Computing MD5…</translation>
    </message>
    <message>
        <source>所选设备正在升级，请等升级完成后再试。</source>
        <translation>The selected device is being upgraded. Try again when the upgrade has finished.</translation>
    </message>
    <message>
        <source>升级失败 Error code: %1</source>
        <translation>Upgrade failed, error code: %1</translation>
    </message>
    <message>
        <source>状态：%1不在网卡%2的网段内，TCP连接可能失败，请先在网络配置页修改其IP地址</source>
        <translation>Status: %1 is not in the subnet of adapter %2; TCP connections may fail. Change its IP address on the network page first</translation>
    </message>
    <message>
        <source>状态：%1不在所用网卡的网段内，TCP连接可能失败，请先在网络配置页修改其IP地址</source>
        <translation>Status: %1 is not in the subnet of the adapter used; TCP connections may fail. Change its IP address on the network page first</translation>
    </message>
    <message>
        <source>NIC :</source>
        <translation>NIC:</translation>
    </message>
    <message>
        <source>SN</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <source>原IP地址：%1</source>
        <translation>Old IP address: %1</translation>
    </message>
    <message>
        <source>新IP地址：%1</source>
        <translation>New IP address: %1</translation>
    </message>
    <message>
        <source>已取消</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>%1
共 %2 台设备。</source>
        <translation>%1
%2 device(s) in all.</translation>
    </message>
    <message>
        <source>%1
共 %2 台设备，其中 %3 台被筛选隐藏。</source>
        <translation>%1
%2 device(s) in all, %3 of them hidden by the filter.</translation>
    </message>
    <message>
        <source>选择失败的设备</source>
        <translation>Select failed</translation>
    </message>
    <message>
        <source>取消升级</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>将升级 %1 台设备。
升级文件：%2
大小：%3 字节
MD5：%4
是否继续？</source>
        <translation>Upgrade %1 device(s)?
Upgrade file: %2
Size: %3 bytes
MD5: %4</translation>
    </message>
    <message>
        <source>第%1行：</source>
        <translation>Line %1: </translation>
    </message>
    <message>
        <source>未找到</source>
        <translation>Not found</translation>
    </message>
    <message>
        <source>文件不是UTF-8编码的文本</source>
        <translation>The file is not UTF-8 text</translation>
    </message>
    <message>
        <source>计划文件过大（最多%1字节）</source>
        <translation>The plan file is too large (at most %1 bytes)</translation>
    </message>
    <message>
        <source>CSV格式错误：引号不成对，或引号后还有其他字符</source>
        <translation>CSV error: unbalanced quotes, or characters after a closing quote</translation>
    </message>
    <message>
        <source>无法读取CSV内容</source>
        <translation>Cannot read the CSV text</translation>
    </message>
    <message>
        <source>缺少表头行</source>
        <translation>The header row is missing</translation>
    </message>
    <message>
        <source>计划中没有设备行</source>
        <translation>The plan has no device rows</translation>
    </message>
    <message>
        <source>未知的列：%1，可用的列：%2</source>
        <translation>Unknown column: %1; the columns are: %2</translation>
    </message>
    <message>
        <source>列“%1”出现了两次</source>
        <translation>The column &quot;%1&quot; appears twice</translation>
    </message>
    <message>
        <source>mac列和serial列只能有其中一个</source>
        <translation>A plan has either a mac column or a serial column, not both</translation>
    </message>
    <message>
        <source>缺少mac列或serial列</source>
        <translation>A mac or serial column is missing</translation>
    </message>
    <message>
        <source>本行有%1个字段，表头有%2个</source>
        <translation>This row has %1 fields, the header has %2</translation>
    </message>
    <message>
        <source>“%1”为空</source>
        <translation>&quot;%1&quot; is empty</translation>
    </message>
    <message>
        <source>dhcp的值只能是yes或no：%1</source>
        <translation>dhcp must be yes or no: %1</translation>
    </message>
    <message>
        <source>JSON格式错误：%1</source>
        <translation>JSON error: %1</translation>
    </message>
    <message>
        <source>JSON计划应为对象数组</source>
        <translation>A JSON plan must be an array of objects</translation>
    </message>
    <message>
        <source>此项不是JSON对象</source>
        <translation>This item is not a JSON object</translation>
    </message>
    <message>
        <source>“%1”的值应为文本、数字或true/false</source>
        <translation>The value of &quot;%1&quot; must be a text, a number or true/false</translation>
    </message>
    <message>
        <source>MAC地址格式错误：%1</source>
        <translation>Malformed MAC address: %1</translation>
    </message>
    <message>
        <source>设备%1已在第%2行出现</source>
        <translation>Device %1 is already on line %2</translation>
    </message>
    <message>
        <source>IP地址格式错误：%1</source>
        <translation>Malformed IP address: %1</translation>
    </message>
    <message>
        <source>子网掩码格式错误：%1</source>
        <translation>Malformed subnet mask: %1</translation>
    </message>
    <message>
        <source>网关格式错误：%1</source>
        <translation>Malformed gateway: %1</translation>
    </message>
    <message>
        <source>IP地址%1与第%2行相同</source>
        <translation>IP address %1 is the same as on line %2</translation>
    </message>
    <message>
        <source>IP地址%1是子网（子网掩码%2）的网络地址</source>
        <translation>IP address %1 is the network address of its subnet (mask %2)</translation>
    </message>
    <message>
        <source>IP地址%1是子网（子网掩码%2）的广播地址</source>
        <translation>IP address %1 is the broadcast address of its subnet (mask %2)</translation>
    </message>
    <message>
        <source>子网掩码%1无效：须为连续的1后接连续的0，且最多为255.255.255.252</source>
        <translation>Invalid subnet mask %1: it must be ones followed by zeros, at most 255.255.255.252</translation>
    </message>
    <message>
        <source>网关%1不在IP地址%2的子网（子网掩码%3）内</source>
        <translation>Gateway %1 is outside the subnet of IP address %2 (mask %3)</translation>
    </message>
    <message>
        <source>IP地址%1已被设备%2占用，且计划没有改变该设备的地址</source>
        <translation>IP address %1 is held by device %2, and the plan does not change that device&apos;s address</translation>
    </message>
    <message>
        <source>新SN号“%1”超过%2个字节</source>
        <translation>The new serial number &quot;%1&quot; is longer than %2 bytes</translation>
    </message>
    <message>
        <source>新SN号“%1”与第%2行相同</source>
        <translation>The new serial number &quot;%1&quot; is the same as on line %2</translation>
    </message>
    <message>
        <source>SN号%1对应多台设备：%2</source>
        <translation>Serial number %1 belongs to several devices: %2</translation>
    </message>
    <message>
        <source>无法写入运行记录：未设置HOME或XDG_STATE_HOME</source>
        <translation>Cannot write the run record: neither HOME nor XDG_STATE_HOME is set</translation>
    </message>
    <message>
        <source>无法写入运行记录%1：%2</source>
        <translation>Cannot write the run record %1: %2</translation>
    </message>
    <message>
        <source>无法读取运行记录%1：%2</source>
        <translation>Cannot read the run record %1: %2</translation>
    </message>
    <message>
        <source>运行记录%1第%2行无法读取，已跳过</source>
        <translation>Line %2 of the run record %1 cannot be read and was skipped</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>命令</source>
        <translation>Command</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>Changes</translation>
    </message>
    <message>
        <source>将升级 %1 台设备，其中 %5 台被筛选隐藏。
升级文件：%2
大小：%3 字节
MD5：%4
是否继续？</source>
        <translation>Upgrade %1 device(s), %5 of them hidden by the filter?
Upgrade file: %2
Size: %3 bytes
MD5: %4</translation>
    </message>
    <message>
        <source>，其中 %1 台设备IP地址重复</source>
        <translation>, %1 of them share an IP address</translation>
    </message>
    <message>
        <source>只显示IP地址重复的设备</source>
        <translation>Show only devices that share an IP address</translation>
    </message>
    <message>
        <source>失败，设备拒绝</source>
        <translation>Failed: refused by the device</translation>
    </message>
    <message>
        <source>已发送，设备无应答</source>
        <translation>Sent, no answer from the device</translation>
    </message>
    <message>
        <source>未执行</source>
        <translation>Not run</translation>
    </message>
    <message>
        <source>子网掩码%1的子网没有可分配给设备的地址，未发送任何设置</source>
        <translation>The subnet of subnet mask %1 has no address for a device; nothing was sent</translation>
    </message>
    <message>
        <source>IP地址%1是其子网（子网掩码%2）的网络地址或广播地址，未发送任何设置</source>
        <translation>The IP address %1 is the network or broadcast address of its subnet (subnet mask %2); nothing was sent</translation>
    </message>
    <message>
        <source>成功，已确认</source>
        <translation>Succeeded, confirmed</translation>
    </message>
    <message>
        <source>已发送（未确认）</source>
        <translation>Sent (not confirmed)</translation>
    </message>
    <message>
        <source>未确认：设备无应答</source>
        <translation>Not confirmed: no answer from the device</translation>
    </message>
    <message>
        <source>未确认：设备在 %1 秒内无应答</source>
        <translation>Not confirmed: no answer from the device within %1 s</translation>
    </message>
    <message>
        <source>未确认：%1仍为 %2</source>
        <translation>Not confirmed: %1 is still %2</translation>
    </message>
    <message>
        <source>未确认：%1为 %2</source>
        <translation>Not confirmed: %1 is %2</translation>
    </message>
    <message>
        <source>正在重新搜索确认……</source>
        <translation>Searching again to confirm…</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>子网掩码</source>
        <translation>Subnet mask</translation>
    </message>
    <message>
        <source>网关</source>
        <translation>Gateway</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>开启</source>
        <translation>on</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>off</translation>
    </message>
    <message>
        <source>行号</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>运行记录…</source>
        <translation>Run records…</translation>
    </message>
    <message>
        <source>导入计划…</source>
        <translation>Import plan…</translation>
    </message>
    <message>
        <source>导入计划</source>
        <translation>Import plan</translation>
    </message>
    <message>
        <source>计划文件 (*.csv *.json);;所有文件 (*)</source>
        <translation>Plan files (*.csv *.json);;All files (*)</translation>
    </message>
    <message>
        <source>计划有以下问题，未导入：</source>
        <translation>The plan was not imported because of these problems:</translation>
    </message>
    <message>
        <source>已导入计划：勾选了 %1 台设备，%2 行未找到设备。重新搜索或手动更改勾选将取消计划。</source>
        <translation>Plan imported: %1 devices ticked, %2 rows found no device. A new search or changing the ticks by hand drops the plan.</translation>
    </message>
    <message>
        <source>载入CSV或JSON计划，勾选其中的设备，“应用设置”即按计划设置；重新搜索或手动更改勾选将取消计划</source>
        <translation>Loads a CSV or JSON plan and ticks its devices; Apply then sets them as planned. A new search or changing the ticks by hand drops the plan</translation>
    </message>
    <message>
        <source>正在按计划设置…</source>
        <translation>Applying the plan…</translation>
    </message>
    <message>
        <source>无法打开运行记录文件夹：%1</source>
        <translation>Cannot open the run record folder: %1</translation>
        <source>完成后重新搜索确认</source>
        <translation>Search again to confirm</translation>
    </message>
    <message>
        <source>成功，已确认（但该IP已被占用）</source>
        <translation>Succeeded, confirmed (but this IP is in use)</translation>
    </message>
    <message>
        <source>失败，原因：文件为空</source>
        <translation>Failed: the file is empty</translation>
    </message>
    <message>
        <source>失败，原因：配置文件应为16184字节，此文件为%1字节</source>
        <translation>Failed: a configuration image has 16184 bytes; this file has %1</translation>
    </message>
    <message>
        <source>失败，原因：配置文件的结尾标记不对，不是设备的配置文件</source>
        <translation>Failed: the file does not end with a device's trailer; it is no configuration image</translation>
    </message>
    <message>
        <source>失败，原因：文件不是有效的JSON（%1）</source>
        <translation>Failed: the file is not valid JSON (%1)</translation>
    </message>
    <message>
        <source>失败，MAC地址重复，未发送</source>
        <translation>Failed: another listed device has this MAC; nothing sent</translation>
    </message>
    <message>
        <source>，其中 %1 台设备MAC地址重复</source>
        <translation>, %1 of them share a MAC address</translation>
    </message>
    <message>
        <source>，已达 %1 台上限，其后应答的设备未列出</source>
        <translation>, stopped at the limit of %1 devices; devices that answered later are not listed</translation>
    </message>
    <message>
        <source>，搜索已到 %1 秒时限，其后应答的设备未列出</source>
        <translation>, the search reached its %1 s bound; devices that answered later are not listed</translation>
    </message>
</context>
</TS>
