<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Tarvinel Electric Co., Ltd.</source>
        <translation>ООО «Тарвинел Электрик»</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>ZEVO Online Debugging Software</source>
        <translation>Онлайн-отладчик ZEVO</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Версия</translation>
    </message>
    <message>
        <source>Release Date</source>
        <translation>Дата выпуска</translation>
    </message>
</context>
<context>
    <name>AnalogGroupModel</name>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Значение</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Ед. изм.</translation>
    </message>
</context>
<context>
    <name>AnalogViewWidget</name>
    <message>
        <source>PROT VAL</source>
        <translation>Защита</translation>
    </message>
    <message>
        <source>MEA VAL</source>
        <translation>Измерения</translation>
    </message>
    <message>
        <source>PULS VAL</source>
        <translation>Импульсы</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>Операции</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Save Excel File</source>
        <translation>Сохранить файл Excel</translation>
    </message>
    <message>
        <source>Excel Files (*.xlsx)</source>
        <translation>Файлы Excel (*.xlsx)</translation>
    </message>
    <message>
        <source>The file was saved successfully. Do you want to open the folder containing the file?</source>
        <translation>Файл успешно сохранён. Открыть папку, в которой он находится?</translation>
    </message>
    <message>
        <source>Failed to save the file. Please check if the file is currently open or in use.</source>
        <translation>Не удалось сохранить файл. Проверьте, не открыт ли он и не используется ли другой программой.</translation>
    </message>
</context>
<context>
    <name>AsduModel</name>
    <message>
        <source>Group</source>
        <translation>Группа</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Индекс</translation>
    </message>
    <message>
        <source>KOD</source>
        <translation>KOD</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Ширина</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>Число</translation>
    </message>
    <message>
        <source>Raw Data</source>
        <translation>Исходные данные</translation>
    </message>
    <message>
        <source>Parsed Value</source>
        <translation>Значение</translation>
    </message>
</context>
<context>
    <name>AutoCloseDialog</name>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>BIControlWordDialog</name>
    <message>
        <source>BI Control Word</source>
        <translation>Слово входов</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>BIViewWidget</name>
    <message>
        <source>BI DISPLAY</source>
        <translation>Состояние ДВ</translation>
    </message>
    <message>
        <source>BI NAME</source>
        <translation>Названия ДВ</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>Операции</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Загрузить</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Записать</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Нет подключения</translation>
    </message>
    <message>
        <source>Not connected to the device yet. Please connect first.</source>
        <translation>Устройство ещё не подключено. Сначала выполните подключение.</translation>
    </message>
    <message>
        <source>Save Excel File</source>
        <translation>Сохранить файл Excel</translation>
    </message>
    <message>
        <source>Excel Files (*.xlsx)</source>
        <translation>Файлы Excel (*.xlsx)</translation>
    </message>
    <message>
        <source>Failed to save the file. Please check if the file is currently open or in use.</source>
        <translation>Не удалось сохранить файл. Проверьте, не открыт ли он и не используется ли другой программой.</translation>
    </message>
    <message>
        <source>The file was saved successfully. Do you want to open the folder containing the file?</source>
        <translation>Файл успешно сохранён. Открыть папку с этим файлом?</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Unable to modify BI name when the device language is set to Chinese.</source>
        <translation>Нельзя изменить названия ДВ, пока на устройстве выбран китайский язык.</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>Загрузка...</translation>
    </message>
    <message>
        <source>Failed to change BI name.
The new name exceeds 10 characters.
Please try again.</source>
        <translation>Не удалось изменить название ДВ.
Новое название длиннее 10 символов.
Попробуйте ещё раз.</translation>
    </message>
    <message>
        <source>Failed to change BI name.
The new name contains unsupported characters.
Please try again.</source>
        <translation>Не удалось изменить название ДВ.
Новое название содержит недопустимые символы.
Попробуйте ещё раз.</translation>
    </message>
    <message>
        <source>Downloading...</source>
        <translation>Запись...</translation>
    </message>
    <message>
        <source>Upload successful</source>
        <translation>Загрузка выполнена</translation>
    </message>
    <message>
        <source>Download successful</source>
        <translation>Запись выполнена</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>Ошибка записи</translation>
    </message>
</context>
<context>
    <name>BOControlWidget</name>
    <message>
        <source>BO TEST</source>
        <translation>Тест выходов</translation>
    </message>
    <message>
        <source>BO</source>
        <translation>ДВ</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Нет соединения</translation>
    </message>
    <message>
        <source>Not connected to the device yet. Please connect first.</source>
        <translation>Устройство ещё не подключено. Сначала выполните подключение.</translation>
    </message>
    <message>
        <source>Running...</source>
        <translation>Выполняется...</translation>
    </message>
    <message>
        <source>Operation Successful</source>
        <translation>Операция выполнена успешно</translation>
    </message>
    <message>
        <source>Operation Failed</source>
        <translation>Операция не выполнена</translation>
    </message>
</context>
<context>
    <name>CheckTableModel</name>
    <message>
        <source>This cell cannot be checked</source>
        <translation>Эту ячейку нельзя отметить</translation>
    </message>
</context>
<context>
    <name>CheckTableView</name>
    <message>
        <source>Check</source>
        <translation>Отметить</translation>
    </message>
    <message>
        <source>Uncheck</source>
        <translation>Снять отметку</translation>
    </message>
</context>
<context>
    <name>CommonControlWordDialog</name>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>ComtradeModel</name>
    <message>
        <source>Channel</source>
        <translation>Канал</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Величина</translation>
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
        <translation> мс</translation>
    </message>
    <message>
        <source>Export Waveform</source>
        <translation>Экспорт осциллограммы</translation>
    </message>
    <message>
        <source>PNG Image (*.png);;JPEG Image (*.jpg)</source>
        <translation>Изображение PNG (*.png);;Изображение JPEG (*.jpg)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>The file was saved successfully. Do you want to open the folder containing the file?</source>
        <translation>Файл успешно сохранён. Открыть папку, в которой он находится?</translation>
    </message>
    <message>
        <source>Export Image</source>
        <translation>Экспорт изображения</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Увеличить</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Уменьшить</translation>
    </message>
    <message>
        <source>Move to Start</source>
        <translation>В начало</translation>
    </message>
    <message>
        <source>Step Backward</source>
        <translation>Шаг назад</translation>
    </message>
    <message>
        <source>Reset View</source>
        <translation>Весь масштаб</translation>
    </message>
    <message>
        <source>Step Forward</source>
        <translation>Шаг вперёд</translation>
    </message>
    <message>
        <source>Move to End</source>
        <translation>В конец</translation>
    </message>
    <message>
        <source>Sort Channels</source>
        <translation>Порядок каналов</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
</context>
<context>
    <name>ComtradeReader</name>
    <message>
        <source>Data file type %1 is not supported.</source>
        <translation>Тип файла данных %1 не поддерживается.</translation>
    </message>
    <message>
        <source>The data file holds no sample.</source>
        <translation>В файле данных нет ни одной выборки.</translation>
    </message>
    <message>
        <source>The configuration file cannot be opened.</source>
        <translation>Не удаётся открыть файл конфигурации.</translation>
    </message>
    <message>
        <source>The configuration file is not valid.</source>
        <translation>Файл конфигурации неверен.</translation>
    </message>
    <message>
        <source>The configuration file ends before all of its channel lines.</source>
        <translation>Файл конфигурации заканчивается раньше строк всех его каналов.</translation>
    </message>
    <message>
        <source>The data file cannot be opened.</source>
        <translation>Не удаётся открыть файл данных.</translation>
    </message>
</context>
<context>
    <name>ComtradeSettingsDialog</name>
    <message>
        <source>Drag to reorder values.</source>
        <translation>Перетащите величины, чтобы изменить их порядок.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Comtrade Settings</source>
        <translation>Настройки COMTRADE</translation>
    </message>
</context>
<context>
    <name>ComtradeSortChannelDialog</name>
    <message>
        <source>Drag to reorder channels.</source>
        <translation>Перетащите каналы, чтобы изменить их порядок.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Reorder the channels</source>
        <translation>Порядок каналов</translation>
    </message>
</context>
<context>
    <name>ConnectionDialog</name>
    <message>
        <source>New Connection</source>
        <translation>Новое подключение</translation>
    </message>
</context>
<context>
    <name>ConnectionWidget</name>
    <message>
        <source>New Connection</source>
        <translation>Новое подключение</translation>
    </message>
    <message>
        <source>Ethernet</source>
        <translation>Ethernet</translation>
    </message>
    <message>
        <source>Serial Port</source>
        <translation>Последовательный порт</translation>
    </message>
    <message>
        <source>Enter IP address</source>
        <translation>Введите IP-адрес</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Подключить</translation>
    </message>
    <message>
        <source>Connection Method</source>
        <translation>Способ подключения</translation>
    </message>
    <message>
        <source>Baud Rate:</source>
        <translation>Скорость:</translation>
    </message>
    <message>
        <source>Advanced Settings</source>
        <translation>Дополнительные настройки</translation>
    </message>
    <message>
        <source>CPU Number:</source>
        <translation>Номер CPU:</translation>
    </message>
    <message>
        <source>Show/Hide Advanced Settings</source>
        <translation>Показать/скрыть дополнительные настройки</translation>
    </message>
    <message>
        <source>Connection Failed</source>
        <translation>Ошибка подключения</translation>
    </message>
    <message>
        <source>Please enter an IP address or use the Find button.</source>
        <translation>Введите IP-адрес или воспользуйтесь кнопкой «Поиск».</translation>
    </message>
    <message>
        <source>Please select a serial port.</source>
        <translation>Выберите последовательный порт.</translation>
    </message>
    <message>
        <source>Connecting (%1s)</source>
        <translation>Подключение (%1 с)</translation>
    </message>
    <message>
        <source>No response received, please check the connection.</source>
        <translation>Ответ не получен, проверьте подключение.</translation>
    </message>
    <message>
        <source>No response received. Please verify the connection and ensure the baud rate is correct.</source>
        <translation>Ответ не получен. Проверьте подключение и правильность скорости обмена.</translation>
    </message>
    <message>
        <source>Connection Timeout</source>
        <translation>Время ожидания истекло</translation>
    </message>
</context>
<context>
    <name>DFRListModel</name>
    <message>
        <source>Upload</source>
        <translation>Считать</translation>
    </message>
    <message>
        <source>Fault Number</source>
        <translation>Номер аварии</translation>
    </message>
    <message>
        <source>Fault Time</source>
        <translation>Время аварии</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>Операция</translation>
    </message>
</context>
<context>
    <name>DFRViewWidget</name>
    <message>
        <source>New Tab</source>
        <translation>Новая вкладка</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Нет подключения</translation>
    </message>
    <message>
        <source>Not connected to the device yet. Please connect first.</source>
        <translation>Устройство ещё не подключено. Сначала выполните подключение.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Считать</translation>
    </message>
    <message>
        <source>Please open the recording or upload the recording.</source>
        <translation>Откройте осциллограмму или считайте её с устройства.</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Вкладка</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>Загрузка...</translation>
    </message>
    <message>
        <source>DFR</source>
        <translation>Аварийные осциллограммы</translation>
    </message>
    <message>
        <source>Fault Number</source>
        <translation>Номер аварии</translation>
    </message>
    <message>
        <source>Fault Time</source>
        <translation>Время аварии</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Действие</translation>
    </message>
    <message>
        <source>The recorded waveform data is invalid.</source>
        <translation>Данные осциллограммы недействительны.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Unable to save wave files.</source>
        <translation>Не удалось сохранить файлы осциллограммы.</translation>
    </message>
    <message>
        <source>Failed to load COMTRADE data.</source>
        <translation>Не удалось загрузить данные COMTRADE.</translation>
    </message>
    <message>
        <source>cfg file (*.cfg)</source>
        <translation>Файлы cfg (*.cfg)</translation>
    </message>
</context>
<context>
    <name>DescRenameModel</name>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>New Name</source>
        <translation>Новое название</translation>
    </message>
</context>
<context>
    <name>DeviceUpgradeWidget</name>
    <message>
        <source>The file does not exist.</source>
        <translation>Файл не существует.</translation>
    </message>
    <message>
        <source>The file cannot be read.</source>
        <translation>Не удаётся прочитать файл.</translation>
    </message>
    <message>
        <source>The file holds no S-record line.</source>
        <translation>В файле нет ни одной строки S-записи.</translation>
    </message>
    <message>
        <source>does not start with S</source>
        <translation>не начинается с S</translation>
    </message>
    <message>
        <source>no type digit after S</source>
        <translation>нет цифры типа после S</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not two hex digits</source>
        <translation>«%1» — не две шестнадцатеричные цифры</translation>
    </message>
    <message>
        <source>odd number of hex digits</source>
        <translation>нечётное число шестнадцатеричных цифр</translation>
    </message>
    <message>
        <source>no byte count</source>
        <translation>нет счётчика байтов</translation>
    </message>
    <message>
        <source>byte count %1 does not match the %2 bytes after it</source>
        <translation>счётчик байтов %1 не совпадает с %2 байтами после него</translation>
    </message>
    <message>
        <source>no checksum</source>
        <translation>нет контрольной суммы</translation>
    </message>
    <message>
        <source>checksum %1 instead of %2</source>
        <translation>контрольная сумма %1 вместо %2</translation>
    </message>
    <message>
        <source>longer than an S-record can be</source>
        <translation>длиннее допустимой S-записи</translation>
    </message>
    <message>
        <source>Line %1 is invalid (%2): %3</source>
        <translation>Строка %1 неверна (%2): %3</translation>
    </message>
    <message>
        <source>Invalid hex:</source>
        <translation>Неверные шестнадцатеричные данные:</translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation>Байт</translation>
    </message>
    <message>
        <source>Sending end-of-transmission flag:</source>
        <translation>Отправка признака конца передачи:</translation>
    </message>
    <message>
        <source>Device is online!</source>
        <translation>Устройство на связи!</translation>
    </message>
    <message>
        <source>Invalid response!</source>
        <translation>Неверный ответ!</translation>
    </message>
    <message>
        <source>Download completed!</source>
        <translation>Загрузка завершена!</translation>
    </message>
    <message>
        <source>Start programming!</source>
        <translation>Начало программирования!</translation>
    </message>
    <message>
        <source>Received correctly!</source>
        <translation>Принято верно!</translation>
    </message>
    <message>
        <source>GB</source>
        <translation>ГБ</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>МБ</translation>
    </message>
    <message>
        <source>KB</source>
        <translation>КБ</translation>
    </message>
    <message>
        <source>bytes</source>
        <translation>байт</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Отправлено</translation>
    </message>
    <message>
        <source>Received</source>
        <translation>Принято</translation>
    </message>
    <message>
        <source>Device Upgrade</source>
        <translation>Обновление устройства</translation>
    </message>
    <message>
        <source>Select File</source>
        <translation>Выбрать файл</translation>
    </message>
    <message>
        <source>File Name:</source>
        <translation>Имя файла:</translation>
    </message>
    <message>
        <source>File Size:</source>
        <translation>Размер файла:</translation>
    </message>
    <message>
        <source>Download Progress:</source>
        <translation>Ход загрузки:</translation>
    </message>
    <message>
        <source>File Information</source>
        <translation>Сведения о файле</translation>
    </message>
    <message>
        <source>Connection Test</source>
        <translation>Проверка связи</translation>
    </message>
    <message>
        <source>Download Program</source>
        <translation>Загрузить программу</translation>
    </message>
    <message>
        <source>Burn Program</source>
        <translation>Записать программу</translation>
    </message>
    <message>
        <source>Invalid file</source>
        <translation>Недопустимый файл</translation>
    </message>
    <message>
        <source>The selected SREC file is invalid.</source>
        <translation>Выбранный файл SREC недопустим.</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Нет подключения</translation>
    </message>
    <message>
        <source>Port listening error. Please check if port 1064 is already in use.</source>
        <translation>Ошибка прослушивания порта. Проверьте, не занят ли порт 1064.</translation>
    </message>
    <message>
        <source>Connection established successfully.</source>
        <translation>Соединение успешно установлено.</translation>
    </message>
    <message>
        <source>Failed to open the serial port. Please check if it is already in use.</source>
        <translation>Не удалось открыть последовательный порт. Проверьте, не занят ли он.</translation>
    </message>
    <message>
        <source>The device is not connected. Please connect the device first.</source>
        <translation>Устройство не подключено. Сначала подключите устройство.</translation>
    </message>
</context>
<context>
    <name>ExclusiveCheckTableModel</name>
    <message>
        <source>This cell cannot be checked</source>
        <translation>Эту ячейку нельзя отметить</translation>
    </message>
</context>
<context>
    <name>FontSizeDialog</name>
    <message>
        <source>Font Size Settings</source>
        <translation>Настройка размера шрифта</translation>
    </message>
    <message>
        <source>Select font size:</source>
        <translation>Размер шрифта:</translation>
    </message>
    <message>
        <source>AaBbCc123456</source>
        <translation>AaBbCc123456 АаБбВв</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Preview:</source>
        <translation>Образец:</translation>
    </message>
</context>
<context>
    <name>Iec103AsduWidget</name>
    <message>
        <source>IEC 60870-5-103 ASDU Parser</source>
        <translation>Анализатор ASDU МЭК 60870-5-103</translation>
    </message>
    <message>
        <source>Enter ASDU in hex, e.g., 0A 81 09 01 FE F1 04 2A ...</source>
        <translation>Введите ASDU в шестнадцатеричном виде, например 0A 81 09 01 FE F1 04 2A ...</translation>
    </message>
    <message>
        <source>Parse</source>
        <translation>Разобрать</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Выделить всё</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Parse Error</source>
        <translation>Ошибка разбора</translation>
    </message>
    <message>
        <source>Failed to parse the ASDU. Please check the hex format and length.</source>
        <translation>Не удалось разобрать ASDU. Проверьте шестнадцатеричный формат и длину.</translation>
    </message>
</context>
<context>
    <name>LEDDelegate</name>
    <message>
        <source>Green</source>
        <translation>Зелёный</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Красный</translation>
    </message>
</context>
<context>
    <name>LogViewerWidget</name>
    <message>
        <source>Log Viewer</source>
        <translation>Просмотр журнала</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Увеличить</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Уменьшить</translation>
    </message>
    <message>
        <source>Auto Scroll</source>
        <translation>Автопрокрутка</translation>
    </message>
    <message>
        <source>Scroll to Top</source>
        <translation>В начало</translation>
    </message>
    <message>
        <source>Scroll to Bottom</source>
        <translation>В конец</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Failed to open log file:
%1</source>
        <translation>Не удалось открыть файл журнала:
%1</translation>
    </message>
    <message>
        <source>Pause Refresh</source>
        <translation>Приостановить обновление</translation>
    </message>
    <message>
        <source>Resume Refresh</source>
        <translation>Возобновить обновление</translation>
    </message>
    <message>
        <source>Clear View</source>
        <translation>Очистить окно</translation>
    </message>
</context>
<context>
    <name>LogWidget</name>
    <message>
        <source>Log Viewer</source>
        <translation>Просмотр журнала</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Увеличить</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Уменьшить</translation>
    </message>
    <message>
        <source>Save Text</source>
        <translation>Сохранить текст</translation>
    </message>
    <message>
        <source>Export HTML</source>
        <translation>Экспорт в HTML</translation>
    </message>
    <message>
        <source>Auto Scroll</source>
        <translation>Автопрокрутка</translation>
    </message>
    <message>
        <source>Scroll to Top</source>
        <translation>В начало</translation>
    </message>
    <message>
        <source>Scroll to Bottom</source>
        <translation>В конец</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>Sent Only</source>
        <translation>Только отправленные</translation>
    </message>
    <message>
        <source>Received Only</source>
        <translation>Только принятые</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Parse</source>
        <translation>Разобрать</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Отправлено</translation>
    </message>
    <message>
        <source>Received</source>
        <translation>Принято</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>The file could not be saved.</source>
        <translation>Не удалось сохранить файл.</translation>
    </message>
    <message>
        <source>The file was saved successfully. Do you want to open the folder containing the file?</source>
        <translation>Файл успешно сохранён. Открыть папку, в которой он находится?</translation>
    </message>
    <message>
        <source>Text Files (*.txt)</source>
        <translation>Текстовые файлы (*.txt)</translation>
    </message>
    <message>
        <source>HTML Files (*.html)</source>
        <translation>Файлы HTML (*.html)</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>SAMP INFO</source>
        <translation>Измерения</translation>
    </message>
    <message>
        <source>LINKS</source>
        <translation>Накладки</translation>
    </message>
    <message>
        <source>PROT SET</source>
        <translation>Уставки</translation>
    </message>
    <message>
        <source>BO TEST</source>
        <translation>Тест выходов</translation>
    </message>
    <message>
        <source>BI DISPLAY</source>
        <translation>Входы</translation>
    </message>
    <message>
        <source>RECORDS</source>
        <translation>Журналы</translation>
    </message>
    <message>
        <source>DFR</source>
        <translation>Осциллограммы</translation>
    </message>
    <message>
        <source>ZEVO Online Debugging Software</source>
        <translation>Онлайн-отладчик ZEVO</translation>
    </message>
    <message>
        <source>UDP Messages</source>
        <translation>Кадры UDP</translation>
    </message>
    <message>
        <source>TCP Messages</source>
        <translation>Кадры TCP</translation>
    </message>
    <message>
        <source>USB Messages</source>
        <translation>Кадры USB</translation>
    </message>
    <message>
        <source>New Connection</source>
        <translation>Новое подключение</translation>
    </message>
    <message>
        <source>Close Connection</source>
        <translation>Закрыть подключение</translation>
    </message>
    <message>
        <source>Device Upgrade</source>
        <translation>Обновление ПО</translation>
    </message>
    <message>
        <source>Time Synchronization</source>
        <translation>Синхронизация времени</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Сброс</translation>
    </message>
    <message>
        <source>Restore Factory Settings</source>
        <translation>Заводские настройки</translation>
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
        <translation>Анализатор ASDU</translation>
    </message>
    <message>
        <source>View Log</source>
        <translation>Журнал программы</translation>
    </message>
    <message>
        <source>Device(&amp;D)</source>
        <translation>Устройство(&amp;D)</translation>
    </message>
    <message>
        <source>Tool(&amp;T)</source>
        <translation>Сервис(&amp;T)</translation>
    </message>
    <message>
        <source>Communication(&amp;C)</source>
        <translation>Связь(&amp;C)</translation>
    </message>
    <message>
        <source>Language(&amp;L)</source>
        <translation>Язык(&amp;L)</translation>
    </message>
    <message>
        <source>Font(&amp;F)</source>
        <translation>Шрифт(&amp;F)</translation>
    </message>
    <message>
        <source>Help(&amp;H)</source>
        <translation>Справка(&amp;H)</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Руководство</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Подключить</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Готово</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Нет подключения</translation>
    </message>
    <message>
        <source>Log Viewer</source>
        <translation>Просмотр журнала</translation>
    </message>
    <message>
        <source>Close Dock</source>
        <translation>Закрыть панель</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Инструменты</translation>
    </message>
    <message>
        <source>Restarting...</source>
        <translation>Перезапуск...</translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation>Повторное подключение...</translation>
    </message>
    <message>
        <source>Port listening error. Please check if port 1048 is already in use.</source>
        <translation>Ошибка прослушивания порта. Проверьте, не занят ли порт 1048.</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Отключить</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Подключено</translation>
    </message>
    <message>
        <source>Device Model</source>
        <translation>Модель</translation>
    </message>
    <message>
        <source>Program Version</source>
        <translation>Версия ПО</translation>
    </message>
    <message>
        <source>Loading configurations...</source>
        <translation>Загрузка конфигурации...</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Failed to open the Excel file. Please check if it is being used by another program.
File: %1</source>
        <translation>Не удалось открыть файл Excel. Проверьте, не используется ли он другой программой.
Файл: %1</translation>
    </message>
    <message>
        <source>Failed to open the serial port. Please check if it is already in use.</source>
        <translation>Не удалось открыть последовательный порт. Проверьте, не занят ли он.</translation>
    </message>
    <message>
        <source>The device is not connected. An automatic reconnection will be attempted. Do you want to continue?</source>
        <translation>Устройство не подключено. Будет выполнена попытка автоматического переподключения. Продолжить?</translation>
    </message>
    <message>
        <source>Time synchronization successful</source>
        <translation>Время синхронизировано</translation>
    </message>
    <message>
        <source>Executing...</source>
        <translation>Выполняется...</translation>
    </message>
    <message>
        <source>Reset operation successful</source>
        <translation>Сброс выполнен успешно</translation>
    </message>
    <message>
        <source>Operation Failed</source>
        <translation>Операция не выполнена</translation>
    </message>
    <message>
        <source>Factory Reset operation successful</source>
        <translation>Заводские настройки восстановлены</translation>
    </message>
    <message>
        <source>Factory Reset</source>
        <translation>Заводские настройки</translation>
    </message>
    <message>
        <source>Microsoft YaHei UI</source>
        <translation>Microsoft YaHei UI</translation>
    </message>
    <message>
        <source>SimSun</source>
        <translation>SimSun</translation>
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
        <translation>Требуется перезапуск</translation>
    </message>
    <message>
        <source>Font Family</source>
        <translation>Гарнитура</translation>
    </message>
    <message>
        <source>Font Size</source>
        <translation>Размер шрифта</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Файл не найден</translation>
    </message>
    <message>
        <source>Manual file not found at: %1</source>
        <translation>Файл руководства не найден: %1</translation>
    </message>
    <message>
        <source>The language settings will take effect after restart. Restart now?</source>
        <translation>Язык интерфейса изменится после перезапуска. Перезапустить сейчас?</translation>
    </message>
    <message>
        <source>The font settings will take effect after restart. Restart now?</source>
        <translation>Шрифт изменится после перезапуска. Перезапустить сейчас?</translation>
    </message>
    <message>
        <source>The font size will take effect after restart. Restart now?</source>
        <translation>Размер шрифта изменится после перезапуска. Перезапустить сейчас?</translation>
    </message>
</context>
<context>
    <name>PasswordDialog</name>
    <message>
        <source>Please enter the operation confirm code</source>
        <translation>Введите код подтверждения операции</translation>
    </message>
    <message>
        <source>Please enter the password</source>
        <translation>Введите пароль</translation>
    </message>
    <message>
        <source>The operation confirm code is </source>
        <translation>Код подтверждения операции: </translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Code Verification</source>
        <translation>Проверка кода</translation>
    </message>
    <message>
        <source>Incorrect code, please try again!</source>
        <translation>Неверный код, попробуйте ещё раз!</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Disable</source>
        <translation>Вывести</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Ввести</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Загрузить</translation>
    </message>
    <message>
        <source>RMS</source>
        <translation>Действ. знач.</translation>
    </message>
    <message>
        <source>Phase</source>
        <translation>Фаза</translation>
    </message>
    <message>
        <source>Instant Value</source>
        <translation>Мгновенное</translation>
    </message>
    <message>
        <source>1st Harmonic</source>
        <translation>1-я гармоника</translation>
    </message>
    <message>
        <source>2nd Harmonic</source>
        <translation>2-я гармоника</translation>
    </message>
    <message>
        <source>3rd Harmonic</source>
        <translation>3-я гармоника</translation>
    </message>
    <message>
        <source>4th Harmonic</source>
        <translation>4-я гармоника</translation>
    </message>
    <message>
        <source>5th Harmonic</source>
        <translation>5-я гармоника</translation>
    </message>
    <message>
        <source>6th Harmonic</source>
        <translation>6-я гармоника</translation>
    </message>
    <message>
        <source>7th Harmonic</source>
        <translation>7-я гармоника</translation>
    </message>
    <message>
        <source>8th Harmonic</source>
        <translation>8-я гармоника</translation>
    </message>
    <message>
        <source>9th Harmonic</source>
        <translation>9-я гармоника</translation>
    </message>
    <message>
        <source>Raw Value</source>
        <translation>Исходное</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Неизвестно</translation>
    </message>
    <message>
        <source>Enter Setting Group</source>
        <translation>Введите группу уставок</translation>
    </message>
    <message>
        <source>Group:</source>
        <translation>Группа:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Unsupported Format</source>
        <translation>Неподдерживаемый формат</translation>
    </message>
    <message>
        <source>Only PNG and JPG supported.</source>
        <translation>Поддерживаются только форматы PNG и JPG.</translation>
    </message>
</context>
<context>
    <name>ReportGroupModel</name>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <source>Absolute Time</source>
        <translation>Абсолютное время</translation>
    </message>
    <message>
        <source>Relative Time</source>
        <translation>Отн. время</translation>
    </message>
    <message>
        <source>Action Value</source>
        <translation>Значение срабатывания</translation>
    </message>
    <message>
        <source>Phase</source>
        <translation>Фаза</translation>
    </message>
</context>
<context>
    <name>ReportViewWidget</name>
    <message>
        <source>Occurred</source>
        <translation>Возникло</translation>
    </message>
    <message>
        <source>Disappeared</source>
        <translation>Исчезло</translation>
    </message>
    <message>
        <source>TRIP RPT</source>
        <translation>Журнал отключений</translation>
    </message>
    <message>
        <source>SUPERV RPT</source>
        <translation>Журнал самоконтроля</translation>
    </message>
    <message>
        <source>SOE RPT</source>
        <translation>Журнал SOE</translation>
    </message>
    <message>
        <source>OPR RCD</source>
        <translation>Журнал операций</translation>
    </message>
    <message>
        <source>Previous Page</source>
        <translation>Предыдущая страница</translation>
    </message>
    <message>
        <source>Next Page</source>
        <translation>Следующая страница</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>Операции</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Загрузить</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>CLR RPT</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Нет подключения</translation>
    </message>
    <message>
        <source>Not connected to the device yet. Please connect first.</source>
        <translation>Устройство ещё не подключено. Сначала выполните подключение.</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>Загрузка...</translation>
    </message>
    <message>
        <source>RECORDS</source>
        <translation>ЖУРНАЛЫ</translation>
    </message>
    <message>
        <source>There is no data on the current page</source>
        <translation>На текущей странице нет данных</translation>
    </message>
    <message>
        <source>Do you want to clear all category event reports? (including trip report, supervising report, SOE report, operation record)</source>
        <translation>Очистить журналы событий всех категорий? (журнал отключений, журнал самоконтроля, журнал SOE, журнал операций)</translation>
    </message>
    <message>
        <source>Clearing...</source>
        <translation>Очистка...</translation>
    </message>
    <message>
        <source>Clear Successful.</source>
        <translation>Очистка выполнена.</translation>
    </message>
    <message>
        <source>Clear Failed.</source>
        <translation>Ошибка очистки.</translation>
    </message>
    <message>
        <source>Save Excel File</source>
        <translation>Сохранить файл Excel</translation>
    </message>
    <message>
        <source>Excel Files (*.xlsx)</source>
        <translation>Файлы Excel (*.xlsx)</translation>
    </message>
    <message>
        <source>Failed to save the file. Please check if the file is currently open or in use.</source>
        <translation>Не удалось сохранить файл. Проверьте, не открыт ли он и не используется ли другой программой.</translation>
    </message>
    <message>
        <source>The file was saved successfully. Do you want to open the folder containing the file?</source>
        <translation>Файл успешно сохранён. Открыть папку с этим файлом?</translation>
    </message>
</context>
<context>
    <name>SettingViewWidget</name>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>The number of control words does not match.</source>
        <translation>Число управляющих слов не совпадает.</translation>
    </message>
    <message>
        <source>Control Word</source>
        <translation>Управляющее слово</translation>
    </message>
    <message>
        <source>LED Control Word</source>
        <translation>Слово светодиодов</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Жёлтый</translation>
    </message>
    <message>
        <source>BO Control Word</source>
        <translation>Слово выходов</translation>
    </message>
    <message>
        <source>FUNC Control Word</source>
        <translation>Слово функций</translation>
    </message>
    <message>
        <source>COMM Control Word</source>
        <translation>Слово связи</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>Операции</translation>
    </message>
    <message>
        <source>Active Group:</source>
        <translation>Активная группа:</translation>
    </message>
    <message>
        <source>Upload Active Group</source>
        <translation>Считать акт. группу</translation>
    </message>
    <message>
        <source>Switch Active Group</source>
        <translation>Сменить акт. группу</translation>
    </message>
    <message>
        <source>Group:</source>
        <translation>Группа:</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Считать</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Записать</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>BI Control Word</source>
        <translation>Слово входов</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Нет соединения</translation>
    </message>
    <message>
        <source>Not connected to the device yet. Please connect first.</source>
        <translation>Устройство ещё не подключено. Сначала выполните подключение.</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>Считывание...</translation>
    </message>
    <message>
        <source>Upload successful</source>
        <translation>Считывание выполнено</translation>
    </message>
    <message>
        <source>There are invalid new settings in the table. Please re-enter.</source>
        <translation>В таблице есть недопустимые новые уставки. Введите их заново.</translation>
    </message>
    <message>
        <source>There are no settings to download. Please upload them first.</source>
        <translation>В таблице нет уставок для записи. Сначала считайте их из устройства.</translation>
    </message>
    <message>
        <source>Downloading...</source>
        <translation>Запись...</translation>
    </message>
    <message>
        <source>Download successful</source>
        <translation>Запись выполнена</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>Запись не удалась</translation>
    </message>
    <message>
        <source>Restarting...</source>
        <translation>Перезапуск...</translation>
    </message>
    <message>
        <source>Upload Failed</source>
        <translation>Считывание не удалось</translation>
    </message>
    <message>
        <source>Upload Successful</source>
        <translation>Считывание выполнено</translation>
    </message>
    <message>
        <source>Failed to switch the active group, which has not been set before.</source>
        <translation>Не удалось сменить активную группу: эта группа ещё не задана.</translation>
    </message>
    <message>
        <source>Switch active group successful</source>
        <translation>Активная группа сменена</translation>
    </message>
    <message>
        <source>The new settings have been modified. Please download them before saving.</source>
        <translation>Новые уставки изменены. Запишите их в устройство перед сохранением.</translation>
    </message>
    <message>
        <source>Save Excel File</source>
        <translation>Сохранить файл Excel</translation>
    </message>
    <message>
        <source>Excel Files (*.xlsx)</source>
        <translation>Файлы Excel (*.xlsx)</translation>
    </message>
    <message>
        <source>Failed to save the file. Please check if the file is currently open or in use.</source>
        <translation>Не удалось сохранить файл. Проверьте, не открыт ли он и не используется ли другой программой.</translation>
    </message>
    <message>
        <source>The file was saved successfully. Do you want to open the folder containing the file?</source>
        <translation>Файл успешно сохранён. Открыть папку, в которой он находится?</translation>
    </message>
    <message>
        <source>Open Excel File</source>
        <translation>Открыть файл Excel</translation>
    </message>
    <message>
        <source>Failed to open the file. Please check if the file is currently open or in use.</source>
        <translation>Не удалось открыть файл. Проверьте, не открыт ли он и не используется ли другой программой.</translation>
    </message>
    <message>
        <source>Setting names do not match.</source>
        <translation>Названия уставок не совпадают.</translation>
    </message>
    <message>
        <source>Open success.</source>
        <translation>Файл открыт.</translation>
    </message>
</context>
<context>
    <name>SettingsGroupModel</name>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Значение</translation>
    </message>
    <message>
        <source>New Value</source>
        <translation>Новое значение</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Ед. изм.</translation>
    </message>
    <message>
        <source>Precision</source>
        <translation>Точность</translation>
    </message>
    <message>
        <source>Value Range</source>
        <translation>Диапазон</translation>
    </message>
</context>
<context>
    <name>SettingsWidget</name>
    <message>
        <source>PROT SET</source>
        <translation>УСТ. ЗАЩИТ</translation>
    </message>
    <message>
        <source>DEV SET</source>
        <translation>ПАРАМ. УСТР.</translation>
    </message>
    <message>
        <source>SYS SET</source>
        <translation>СИСТ. ПАРАМ.</translation>
    </message>
    <message>
        <source>LED SET</source>
        <translation>СВЕТОДИОДЫ</translation>
    </message>
    <message>
        <source>FACTORY</source>
        <translation>ЗАВОДСКИЕ</translation>
    </message>
</context>
<context>
    <name>StatusGroupModel</name>
    <message>
        <source>Operate</source>
        <translation>Выполнить</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Действие</translation>
    </message>
</context>
<context>
    <name>UdpDeviceFinderWidget</name>
    <message>
        <source>Device Model</source>
        <translation>Модель</translation>
    </message>
    <message>
        <source>Program Version</source>
        <translation>Версия ПО</translation>
    </message>
    <message>
        <source>Sending UDP broadcast, waiting for devices to connect...</source>
        <translation>Отправка UDP-рассылки, ожидание подключения устройств...</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Выбрать</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>IP-адрес</translation>
    </message>
    <message>
        <source>Device Information</source>
        <translation>Сведения об устройстве</translation>
    </message>
    <message>
        <source>Device Discovery Tool</source>
        <translation>Поиск устройств</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Нет подключения</translation>
    </message>
    <message>
        <source>Port listening error. Please check if port 1048 is already in use.</source>
        <translation>Ошибка прослушивания порта. Проверьте, не занят ли порт 1048.</translation>
    </message>
    <message>
        <source>Finding devices... %1 s remaining</source>
        <translation>Поиск устройств... осталось %1 с</translation>
    </message>
    <message>
        <source>Device search stopped.</source>
        <translation>Поиск устройств остановлен.</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Пуск</translation>
    </message>
    <message>
        <source>Waiting for device information...</source>
        <translation>Ожидание сведений об устройстве...</translation>
    </message>
    <message>
        <source>Closing the window will stop searching for devices. Do you want to continue?</source>
        <translation>Закрытие окна остановит поиск устройств. Продолжить?</translation>
    </message>
</context>
<context>
    <name>YaBanViewWidget</name>
    <message>
        <source>LINKS</source>
        <translation>Накладки</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Введена</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Выведена</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>Операции</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Загрузить</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Нет подключения</translation>
    </message>
    <message>
        <source>Not connected to the device yet. Please connect first.</source>
        <translation>Устройство ещё не подключено. Сначала выполните подключение.</translation>
    </message>
    <message>
        <source>Uploading...</source>
        <translation>Загрузка...</translation>
    </message>
    <message>
        <source>Executing...</source>
        <translation>Выполнение...</translation>
    </message>
    <message>
        <source>LINK MODIFY OK</source>
        <translation>Накладка изменена</translation>
    </message>
    <message>
        <source>Operation Failed</source>
        <translation>Операция не выполнена</translation>
    </message>
    <message>
        <source>Save Excel File</source>
        <translation>Сохранить файл Excel</translation>
    </message>
    <message>
        <source>Excel Files (*.xlsx)</source>
        <translation>Файлы Excel (*.xlsx)</translation>
    </message>
    <message>
        <source>Failed to save the file. Please check if the file is currently open or in use.</source>
        <translation>Не удалось сохранить файл. Проверьте, не открыт ли он и не используется ли другой программой.</translation>
    </message>
    <message>
        <source>The file was saved successfully. Do you want to open the folder containing the file?</source>
        <translation>Файл успешно сохранён. Открыть папку с этим файлом?</translation>
    </message>
</context>
</TS>
