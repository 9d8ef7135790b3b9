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
        <translation>Относительное время</translation>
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
</TS>
